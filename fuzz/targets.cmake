# The fuzz targets, one per file reader: each is fuzz/<name>_fuzz.cpp with its
# seed corpus in fuzz/corpus/<name>/. Shared by fuzz/CMakeLists.txt (libFuzzer
# programs) and tests/fuzz_replay.cmake (seed replays in the normal build).
set(FUZZ_TARGETS picture_load picture_unpack packed_screen icon_set font_hangul font_english font_load)
set(FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)
set(FUZZ_SUPPORT_SOURCES ${FUZZ_DIR}/harness.cpp ${FUZZ_DIR}/font_tables.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/fresh.cpp)
