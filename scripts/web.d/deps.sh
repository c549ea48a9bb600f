# Part of scripts/web: fetches the Debian sources of the libraries the game
# links and cross-builds them with Emscripten into $cache (lib/, include/).
# Every library is built once; a marker file in $cache says it is done.

# Debian source package -> how it is built.
web_packages=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf sqlite3 openssl fmtlib nlohmann-json3)

web_cflags="-O2 -pthread"

# apt-get source needs deb-src lines; Debian's images often have only deb.
web_enable_sources() {
  if apt-get source --print-uris -qq zlib >/dev/null 2>&1 &&
    [ -n "$(apt-get source --print-uris -qq zlib 2>/dev/null)" ]; then
    return
  fi
  # The main archive's sources (the security archive's mirrors often carry
  # no sources; the main archive's versions build the same libraries).
  local ours=/etc/apt/sources.list.d/iron-rampart-web-src.sources
  echo "web: adding Debian 12's source lists ($ours) for apt-get source"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | as_root tee "$ours" >/dev/null
  as_root apt-get update -qq
}

# The unpacked source folder of Debian source package $1 (fetched when missing).
web_source_dir() {
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$(web_dir_pattern "$pkg")" | sort | tail -n 1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>"$src/$pkg.log") || {
      echo "web: apt-get source $pkg failed (see $src/$pkg.log)" >&2
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$(web_dir_pattern "$pkg")" | sort | tail -n 1)
  fi
  [ -n "$dir" ] || { echo "web: no unpacked source of $pkg in $src" >&2; exit 1; }
  echo "$dir"
}

# The folder name dpkg-source gives each package ("<name>-<upstream version>").
web_dir_pattern() {
  case $1 in
    libpng1.6) echo "libpng1.6-*" ;;
    *) echo "$1-[0-9]*" ;;
  esac
}

# emcmake cmake, configured for a static library installed into $cache.
web_cmake() {
  local srcdir=$1 builddir=$2
  shift 2
  emcmake cmake -S "$srcdir" -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache" -DCMAKE_PREFIX_PATH="$cache" -DCMAKE_FIND_ROOT_PATH="$cache" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$web_cflags" -DCMAKE_CXX_FLAGS="$web_cflags" -Wno-dev "$@" \
    >"$builddir.log" 2>&1 || { echo "web: configuring $(basename "$srcdir") failed (see $builddir.log)" >&2; exit 1; }
  cmake --build "$builddir" -j "$jobs" >>"$builddir.log" 2>&1 ||
    { echo "web: building $(basename "$srcdir") failed (see $builddir.log)" >&2; exit 1; }
  cmake --install "$builddir" >>"$builddir.log" 2>&1
}

web_build_one() {
  local pkg=$1 dir b=$deps/work/$1
  dir=$(web_source_dir "$pkg")
  rm -rf "$b"
  mkdir -p "$b"
  case $pkg in
    zlib)
      # Debian's zlib source lacks the files its CMake build names for
      # Windows; its few C files are compiled directly.
      local f
      cp "$dir/zconf.h.in" "$b/zconf.h"
      for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
        uncompr zutil; do
        emcc $web_cflags -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$b" -I"$dir" -c "$dir/$f.c" -o "$b/$f.o"
      done
      mkdir -p "$cache/lib" "$cache/include"
      emar rcs "$cache/lib/libz.a" "$b"/*.o
      cp "$dir/zlib.h" "$b/zconf.h" "$cache/include/" ;;
    libpng1.6)
      web_cmake "$dir" "$b" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$cache/lib/libz.a" -DZLIB_INCLUDE_DIR="$cache/include" ;;
    freetype)
      web_cmake "$dir" "$b" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$cache/lib/libz.a" -DZLIB_INCLUDE_DIR="$cache/include" ;;
    libsdl2)
      web_cmake "$dir" "$b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON ;;
    libsdl2-ttf)
      web_cmake "$dir" "$b" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_INSTALL=ON -DFREETYPE_LIBRARY="$cache/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$cache/include/freetype2" ;;
    sqlite3)
      # The amalgamation is generated with the host's compiler and tclsh,
      # then compiled for the browser.
      (cd "$b" && "$dir/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
      emcc $web_cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
      mkdir -p "$cache/lib" "$cache/include"
      emar rcs "$cache/lib/libsqlite3.a" "$b/sqlite3.o"
      cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$cache/include/" ;;
    openssl)
      # libcrypto only (SHA-1, AES, Base64, the random bytes): no assembly,
      # no sockets, no engines, no shared objects.
      (cd "$b" && cp -r "$dir/." . &&
        CC=emcc AR=emar RANLIB=emranlib CFLAGS="$web_cflags" ./Configure linux-generic32 no-asm no-shared no-dso \
          no-engine no-async no-sock no-tests no-ui-console no-afalgeng no-threads \
          --prefix="$cache" --libdir=lib >/dev/null &&
        make -j "$jobs" build_generated >/dev/null && make -j "$jobs" libcrypto.a >/dev/null)
      mkdir -p "$cache/lib" "$cache/include"
      cp "$b/libcrypto.a" "$cache/lib/"
      cp -r "$b/include/openssl" "$cache/include/" ;;
    fmtlib)
      web_cmake "$dir" "$b" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON ;;
    nlohmann-json3)
      web_cmake "$dir" "$b" -DJSON_BuildTests=OFF -DJSON_Install=ON ;;
  esac
}

web_build_deps() {
  mkdir -p "$src" "$cache"
  local pkg todo=()
  for pkg in "${web_packages[@]}"; do
    [ -f "$cache/.built-$pkg" ] || todo+=("$pkg")
  done
  [ ${#todo[@]} -eq 0 ] && return
  web_enable_sources
  for pkg in "${todo[@]}"; do
    echo "web: cross-building $pkg"
    web_build_one "$pkg"
    touch "$cache/.built-$pkg"
  done
}
