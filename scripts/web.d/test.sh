# Part of scripts/web: the browser test (tests/web/page_test.mjs), or with
# `bench` the load figures (tests/web/page_bench.mjs) and the sizes, on the page
# in build/web/, served on a free local port, in Debian's headless Chromium
# driven by the pinned puppeteer-core (its own browser download is off).

web_test() {
  local page=$root/build/web tests=$root/build/web-node
  [ -f "$page/iron-rampart.wasm" ] || { echo "web: no browser build in build/web/ (run scripts/web)" >&2; exit 1; }
  command -v chromium >/dev/null || { echo "web: chromium is not installed (scripts/web installs it)" >&2; exit 1; }
  # The test's packages go into the build folder, never into the sources:
  # the scripts and the package files are copied there and run from there
  # (a module's imports resolve from its own folder).
  mkdir -p "$tests"
  if [ ! -d "$tests/node_modules/puppeteer-core" ] ||
    ! cmp -s "$root/tests/web/package-lock.json" "$tests/package-lock.json"; then
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$tests/"
    # Exactly the versions of package-lock.json (written one package a line);
    # `npm ci` never rewrites the lock file.
    (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
  cp "$root"/tests/web/*.mjs "$tests/"
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 "$root/scripts/web.d/serve.py" "$page" "$port" >"$root/build/web-serve.log" 2>&1 &
  local server=$!
  # shellcheck disable=SC2064
  trap "kill $server 2>/dev/null" EXIT
  local i
  for i in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
  done
  if [ "${1:-test}" = bench ]; then
    (cd "$tests" && node page_bench.mjs "http://127.0.0.1:$port/" "${IR_WEB_BENCH_ROUNDS:-5}")
    web_sizes
    return
  fi
  mkdir -p "$root/build/web-test"
  (cd "$tests" && node page_test.mjs "http://127.0.0.1:$port/" "$root/build/web-test/castle-map.png")
}

# The page's files as served and gzip-compressed (gzip -9), against the
# budget of 8 MB compressed in total.
web_sizes() {
  local f raw packed total=0
  for f in iron-rampart.wasm iron-rampart.data iron-rampart.js iron-rampart.worker.js index.html; do
    raw=$(stat -c %s "$root/build/web/$f")
    packed=$(gzip -9 -c "$root/build/web/$f" | wc -c)
    total=$((total + packed))
    printf '%-24s %10d bytes, gzip %10d\n' "$f" "$raw" "$packed"
  done
  printf '%-24s %10s        gzip %10d (budget 8388608: %s)\n' total "" "$total" \
    "$([ "$total" -lt 8388608 ] && echo under || echo OVER)"
}
