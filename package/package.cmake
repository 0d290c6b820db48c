# The Debian package (./build.sh package, or cpack in a build folder): the
# install rules above, laid out under /usr, with what Debian asks of a package
# besides: the licences in the machine-readable copyright file, the changelog
# and the manual pages compressed, the programs stripped (finish.cmake), the
# AppStream metadata, and the libraries the binaries link found by dpkg-shlibdeps.
set(MARROWBY_HOMEPAGE "https://marrowby.example/")
set(MARROWBY_CONTACT "The Marrowby developers <developers@marrowby.example>")

install(FILES ${PROJECT_SOURCE_DIR}/package/copyright ${PROJECT_SOURCE_DIR}/NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(MARROWBY_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${MARROWBY_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/package/changelog > ${MARROWBY_CHANGELOG_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/package/changelog VERBATIM)
add_custom_target(marrowby_changelog ALL DEPENDS ${MARROWBY_CHANGELOG_GZ})
install(FILES ${MARROWBY_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/example.marrowby.marrowby.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MARROWBY_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_MARROWBY_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MARROWBY_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for sets of 16 x 16 icons in 256 colours")
set(CPACK_PACKAGE_DESCRIPTION "Marrowby edits sets of up to 42 icons of 16 x 16 pixels, each pixel an
index into a palette of 256 colours, drawn cell by cell on an enlarged grid
beside the whole palette, with the mouse or the keyboard. It runs in a
window of its own at 320 x 200, shown at 4:3 and scaled, and speaks Korean
and English.

The package also holds marrowby-convert, which carries icon sets, pictures,
packed screens and palettes to and from PNG, GIMP, JASC and Photoshop
files, and two sample sets made from the Tango and Silk icons.")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/package/finish.cmake)
include(CPack)
