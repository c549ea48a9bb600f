# Part of scripts/web: the browser test (tests/web/page_test.mjs) on the page
# in build/web/, served on a free local port, in Debian's headless Chromium
# driven by the pinned puppeteer-core (its own browser download is off).

web_test() {
  local page=$root/build/web tests=$root/tests/web
  [ -f "$page/iron-rampart.wasm" ] || { echo "web: no browser build in build/web/ (run scripts/web)" >&2; exit 1; }
  command -v chromium >/dev/null || { echo "web: chromium is not installed (scripts/web installs it)" >&2; exit 1; }
  if [ ! -d "$tests/node_modules/puppeteer-core" ]; then
    (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
  fi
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
  mkdir -p "$root/build/web-test"
  (cd "$tests" && node page_test.mjs "http://127.0.0.1:$port/" "$root/build/web-test/castle-map.png")
}
