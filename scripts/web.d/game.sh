# Part of scripts/web: builds the game for the browser against the cache of
# cross-built libraries and puts the page into build/web/.

web_build_game() {
  local b=$root/build/web-cmake out=$root/build/web
  if [ ! -f "$b/build.ninja" ]; then
    emcmake cmake -S "$root" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIR_UNITY_BUILD=ON \
      -DIR_BUILD_TESTS=OFF -DIR_BUILD_BENCH=OFF \
      -DCMAKE_PREFIX_PATH="$cache" -DCMAKE_FIND_ROOT_PATH="$cache" \
      -DOPENSSL_ROOT_DIR="$cache" -DOPENSSL_USE_STATIC_LIBS=ON \
      -DSQLite3_INCLUDE_DIR="$cache/include" -DSQLite3_LIBRARY="$cache/lib/libsqlite3.a" \
      -DPNG_PNG_INCLUDE_DIR="$cache/include" -DPNG_LIBRARY="$cache/lib/libpng16.a" \
      -DZLIB_INCLUDE_DIR="$cache/include" -DZLIB_LIBRARY="$cache/lib/libz.a" >"$b.log" 2>&1 ||
      { echo "web: configuring the game failed (see $b.log)" >&2; exit 1; }
  fi
  echo "web: building the game (build/web-cmake)"
  cmake --build "$b" -j "$jobs" --target iron-rampart || { echo "web: building the game failed" >&2; exit 1; }
  mkdir -p "$out"
  local f
  for f in iron-rampart.js iron-rampart.wasm iron-rampart.worker.js iron-rampart.data; do
    [ -f "$b/src/$f" ] && cp "$b/src/$f" "$out/"
  done
  sed 's|{{{ SCRIPT }}}|<script async src="iron-rampart.js"></script>|' "$root/src/frontend/web/shell.html" \
    >"$out/index.html"
  echo "web: the page is in build/web/ (scripts/web --serve serves it)"
}

