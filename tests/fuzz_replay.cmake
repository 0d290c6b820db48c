# fuzz_replay_<target>: each file-reader fuzz target built as a plain program
# that runs its seed corpus once; one CTest test per target.
include(${PROJECT_SOURCE_DIR}/fuzz/targets.cmake)
add_library(fuzz_replay_support STATIC ${FUZZ_SUPPORT_SOURCES} ${FUZZ_DIR}/replay_main.cpp)
target_include_directories(fuzz_replay_support PUBLIC ${FUZZ_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(fuzz_replay_support PUBLIC marrowby_editor tovrenk_headless)
foreach(name ${FUZZ_TARGETS})
  add_executable(fuzz_replay_${name} ${FUZZ_DIR}/${name}_fuzz.cpp)
  target_link_libraries(fuzz_replay_${name} PRIVATE fuzz_replay_support)
  add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay_${name} ${FUZZ_DIR}/corpus/${name})
endforeach()
# fuzz_make_corpus writes the seed corpora from the library's own writers (see fuzz/README.md).
add_executable(fuzz_make_corpus ${FUZZ_DIR}/make_corpus.cpp)
target_link_libraries(fuzz_make_corpus PRIVATE marrowby_editor tovrenk_headless)
