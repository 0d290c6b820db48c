# The browser test's journeys through the headless backend (web_replay), for
# tests/web/page.test.js to compare the page with; ./build.sh web-test runs it.
add_executable(web_replay ${CMAKE_CURRENT_SOURCE_DIR}/web/replay.cpp)
target_link_libraries(web_replay PRIVATE marrowby_editor tovrenk_headless tovrenk_web_core)
target_compile_definitions(web_replay PRIVATE MARROWBY_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
