# The browser build, configured by scripts/web through emcmake with
# CMAKE_PREFIX_PATH at the cache of cross-built libraries. Everything is
# compiled with -pthread: the game's workers (delayed deliveries, sound
# synthesis) run as Web Workers, which needs the page served cross-origin
# isolated (scripts/web.d/serve.py sends the headers).
add_compile_options(-pthread)
add_link_options(-pthread)
set(IR_CRASH_SYMBOLS)

if(IR_BUILD_FRONTEND)
  find_package(SDL2 REQUIRED CONFIG)
  if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 INTERFACE IMPORTED)
    target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
  endif()
  find_package(SDL2_ttf REQUIRED CONFIG)
  find_package(Freetype REQUIRED)
  # The name the desktop's pkg-config lookup gives the library.
  add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
  if(TARGET SDL2_ttf::SDL2_ttf-static)
    target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf-static Freetype::Freetype)
  else()
    target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf Freetype::Freetype)
  endif()
endif()

# The page: iron-rampart.js, .wasm, .worker.js and .data (the data
# files and fonts, preloaded into the page's file system at the places the
# desktop uses: the executable at /bin, its data at /share/iron-rampart).
function(ir_web_page target)
  set(fonts /usr/share/fonts/truetype/dejavu)
  # "SHELL:" keeps each option with its value (CMake drops repeated options).
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/share/iron-rampart/assets")
  foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique DejaVuSansMono-Bold)
    list(APPEND preload "SHELL:--preload-file ${fonts}/${face}.ttf@${fonts}/${face}.ttf")
  endforeach()
  # The page itself is src/frontend/web/shell.html with the script put in by
  # scripts/web (this emscripten's own HTML output step fails to run).
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    ${preload}
    -lidbfs.js
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=268435456"
    "SHELL:-s TOTAL_STACK=8388608"
    "SHELL:-s PTHREAD_POOL_SIZE=8"
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ccall','callMain']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main']"
    # SDL2 built outside Emscripten's ports calls these library helpers (a
    # file, since their names start with "$", which the shell would expand).
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web_library_funcs.json")
endfunction()

# What this libc++ (14) lacks: float from_chars/to_chars, array <=>.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/web/libcxx_compat.h")
