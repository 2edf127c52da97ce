#!/usr/bin/env bash
# The page's tests: the byte-stream fixture replayed in WebAssembly under
# Node, then the page in Debian's headless Chromium.
#   run.sh WEB_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
web=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
# Node 20 runs emscripten 3.1.6's output only without its own fetch.
node=(node --no-experimental-fetch)
echo "== the byte-stream fixture in WebAssembly"
"${node[@]}" "$web/flightsim_streams_wasm.js" "$src/tests/streams/runs.txt"
echo "== the page in headless Chromium"
cd "$src/web"
[ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
node tests/page_test.mjs "$web/site" "$native/flightsim" "$src"
