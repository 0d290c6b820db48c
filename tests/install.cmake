# The install: the tree that `cmake --install` lays out (tree_test.sh), and the
# installed program run through PATH from another directory under Xvfb
# (path_test.sh, skipped only where Xvfb cannot start).
if(TARGET marrowby AND TARGET marrowby-convert)
  add_test(NAME install_tree
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/install/tree_test.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
            ${PROJECT_SOURCE_DIR})
  add_test(NAME install_path
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/install/path_test.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
            ${PROJECT_SOURCE_DIR}/samples/tango.ico)
  set_tests_properties(install_tree install_path PROPERTIES RESOURCE_LOCK x_server SKIP_RETURN_CODE 77 TIMEOUT 120
    ENVIRONMENT LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/sdl/lsan.supp)
endif()
