# The fuzz targets, one per reader of outside input: each is fuzz/<name>_fuzz.cpp
# with its seed corpus in fuzz/corpus/<name>/. Shared by fuzz/CMakeLists.txt
# (libFuzzer programs), tests/fuzz_replay.cmake (seed replays in the normal
# build) and fuzz/coverage.sh (which reads the FUZZ_TARGETS line).
set(FUZZ_TARGETS picture_load picture_unpack picture_write packed_screen icon_set font_hangul font_english font_load text_draw line_input palette png_read font_to_png convert_args sdl_events marrowby_args)
# Targets that also take the converter's sources, the editor's, the SDL backend, or the range checks.
set(FUZZ_CONVERT_TARGETS palette png_read font_to_png convert_args)
set(FUZZ_EDITOR_TARGETS marrowby_args)
set(FUZZ_SDL_TARGETS sdl_events)
set(FUZZ_RANGECHECK_TARGETS line_input)
set(FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)
set(FUZZ_SUPPORT_SOURCES ${FUZZ_DIR}/harness.cpp ${FUZZ_DIR}/font_tables.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/fresh.cpp)
file(GLOB FUZZ_CONVERT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/convert/*.cpp)
list(REMOVE_ITEM FUZZ_CONVERT_SOURCES ${PROJECT_SOURCE_DIR}/tools/convert/main.cpp)
set(FUZZ_CONVERT_MAIN ${PROJECT_SOURCE_DIR}/tools/convert/main.cpp)
file(GLOB FUZZ_SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sdl/*.cpp)
file(GLOB FUZZ_EDITOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/editor/*.cpp)
list(REMOVE_ITEM FUZZ_EDITOR_SOURCES ${PROJECT_SOURCE_DIR}/editor/store.cpp ${PROJECT_SOURCE_DIR}/editor/set_file.cpp)
