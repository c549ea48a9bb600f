# The fuzz targets, shared by the libFuzzer project (tests/fuzz/CMakeLists.txt)
# and the ordinary build, which replays each target's seed corpus and
# regression inputs as the CTest test fuzz.<name> (tests/CMakeLists.txt).
#
# For each target: the source folders it reads (each is one module of the
# game, listed lowest first) and single files it needs besides.
set(IR_FUZZ_TARGETS balance_sheet remote_config live_ops_value input_action_asset script sealed_value ad_network)

set(IR_FUZZ_DIRS_balance_sheet platform engine game/state)
set(IR_FUZZ_DIRS_remote_config platform)
set(IR_FUZZ_DIRS_ad_network platform)
set(IR_FUZZ_DIRS_live_ops_value platform engine game/state game/foundation game/liveops)
set(IR_FUZZ_DIRS_input_action_asset platform engine)
set(IR_FUZZ_DIRS_script platform engine game/state)
set(IR_FUZZ_DIRS_sealed_value platform engine game/state)

set(IR_FUZZ_FILES_script src/app/script_parser.cpp)
