# The SDL backend: its pieces that need no display (sdl_tests), and the real
# program in a real X server (sdl_window, skipped only where Xvfb cannot start).
if(TARGET tovrenk_sdl)
  find_package(SDL2 REQUIRED)
  file(GLOB SDL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sdl/*.cpp)
  add_executable(sdl_tests ${SDL_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/files.cpp)
  target_include_directories(sdl_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(sdl_tests PRIVATE tovrenk_sdl SDL2::SDL2 PNG::PNG GTest::gtest GTest::gtest_main)
  set(SDL_TEST_ENVIRONMENT LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/sdl/lsan.supp)
  gtest_discover_tests(sdl_tests TEST_PREFIX sdl. DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT ${SDL_TEST_ENVIRONMENT})

  # A window manager's close button, for the test to click.
  find_package(X11 REQUIRED)
  add_executable(sdl_close_window ${CMAKE_CURRENT_SOURCE_DIR}/sdl/close_window.c)
  target_link_libraries(sdl_close_window PRIVATE X11::X11)

  # A grab of the window against a screenshot by the even scale, and the size of each page pixel on it.
  add_executable(sdl_even_check ${CMAKE_CURRENT_SOURCE_DIR}/sdl/even_check.c)
  target_link_libraries(sdl_even_check PRIVATE m)
endif()
if(TARGET marrowby AND TARGET sdl_close_window)
  add_test(NAME sdl_window
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/sdl/window_test.sh $<TARGET_FILE:marrowby>
            ${PROJECT_SOURCE_DIR}/samples/tango.ico $<TARGET_FILE:sdl_close_window>)
  set_tests_properties(sdl_window PROPERTIES RESOURCE_LOCK x_server SKIP_RETURN_CODE 77 TIMEOUT 120
    ENVIRONMENT ${SDL_TEST_ENVIRONMENT})

  # Full screen on a bare X server, the picture against the screenshot, keys only the PC names.
  add_test(NAME sdl_fullscreen
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/sdl/fullscreen_test.sh $<TARGET_FILE:marrowby>
            ${PROJECT_SOURCE_DIR}/samples/tango.ico $<TARGET_FILE:sdl_even_check>)
  set_tests_properties(sdl_fullscreen PROPERTIES RESOURCE_LOCK x_server SKIP_RETURN_CODE 77 TIMEOUT 120
    ENVIRONMENT ${SDL_TEST_ENVIRONMENT})
endif()
