# fontgen_tests: the font maker's Johab helpers (against the library's own
# composition), its fit, its readers and glyph treatments, and the font
# files it made in data/.
if(TARGET fontgen_core)
  add_executable(fontgen_tests ${PROJECT_SOURCE_DIR}/tools/fontgen/fontgen_test.cpp)
  target_link_libraries(fontgen_tests PRIVATE fontgen_core tovrenk GTest::gtest GTest::gtest_main)
  target_compile_definitions(fontgen_tests PRIVATE MARROWBY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(fontgen_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endif()
