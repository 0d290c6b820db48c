# convert_tests: runs the built marrowby-convert on small fixtures made by the
# tests, and checks what it writes with pngcheck and ImageMagick when present.
if(TARGET marrowby-convert)
  file(GLOB CONVERT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/convert/*.cpp)
  add_executable(convert_tests ${CONVERT_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/files.cpp)
  target_include_directories(convert_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/convert ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(convert_tests PRIVATE tovrenk PNG::PNG GTest::gtest GTest::gtest_main)
  target_compile_definitions(convert_tests PRIVATE
    CONVERT_PROGRAM="$<TARGET_FILE:marrowby-convert>"
    MARROWBY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(convert_tests marrowby-convert)
  gtest_discover_tests(convert_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endif()
