#!/usr/bin/env bash
# Builds the unit tests whose code runs threads with ThreadSanitizer in a
# build folder of their own and runs them; fails on the first data race.
#   tests/tsan.sh [build-folder]      (default: build/tsan; JOBS=N to build)
# The threads: the log's sinks, the services' delay scheduler and the online
# stand-ins (platform, game/liveops), the signal bus and the main-thread
# queue (game/foundation), the boot's signals (game/boot), the game object's
# worker hand-over (game/core), the audio mixer (engine), the sound synthesis
# (content) and the trace writer and script runner fed by worker threads
# under whole headless runs (app); then the game itself plays the scenario
# scripts (tests/scenario), the boot's timers and log lines from workers
# included. Only those programs and the libraries they need are built: no
# window frontend, no benchmarks, unity batches and line tables only, so the
# stage fits a 2-core machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/tsan}"
cd "$root"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIR_WERROR=ON \
  -DIR_BUILD_BENCH=OFF -DIR_BUILD_FRONTEND=OFF -DIR_UNITY_BUILD=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
targets=(ir_test_platform ir_test_engine ir_test_game_foundation ir_test_game_liveops ir_test_game_boot
  ir_test_game_core ir_test_content ir_test_app)
cmake --build "$build" --target "${targets[@]}" iron-rampart -j "${JOBS:-4}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export IR_TEST_TMP="$build/test-tmp"
mkdir -p "$IR_TEST_TMP"
# ThreadSanitizer needs the usual address-space layout; some kernels'
# stronger randomisation breaks it, so it runs with randomisation off.
run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then run=(setarch "$(uname -m)" -R); fi
for target in "${targets[@]}"; do
  echo "== $target under ThreadSanitizer"
  "${run[@]}" "$build/src/$target" --gtest_brief=1
done
echo "== scenario scripts under ThreadSanitizer"
"${run[@]}" ctest --test-dir "$build" -R '^scenario[.]' -j "${JOBS:-4}" --output-on-failure --timeout 300
