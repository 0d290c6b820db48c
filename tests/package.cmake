# The Debian package (tests/package/deb_test.sh): made by CPack from this build
# and checked with dpkg-deb, lintian and appstreamcli, and installed and removed
# by dpkg in a root of its own, never on the machine.
# Not in a sanitizer build, whose binaries are not what a package ships.
if(TARGET marrowby AND TARGET marrowby-convert AND NOT MARROWBY_SANITIZE)
  add_test(NAME package
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/package/deb_test.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
            ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
