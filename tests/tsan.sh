#!/usr/bin/env bash
# Builds the signal bus and live-operations tests with ThreadSanitizer in a
# build folder of their own and runs them; fails on the first data race.
#   tests/tsan.sh [build-folder]      (default: build/tsan)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/tsan}"
cd "$root"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIR_WERROR=ON \
  -DIR_BUILD_BENCH=OFF -DIR_BUILD_FRONTEND=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
targets=(ir_test_game_foundation)
if [ -n "$(ls tests/unit/game/liveops/*.cpp 2>/dev/null)" ]; then targets+=(ir_test_game_liveops); fi
cmake --build "$build" --target "${targets[@]}" -j "${JOBS:-4}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
for target in "${targets[@]}"; do
  echo "== $target under ThreadSanitizer"
  "$build/src/$target"
done
