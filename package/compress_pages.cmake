# Run by CPack on the staged package (CPACK_PRE_BUILD_SCRIPTS): Debian installs
# manual pages compressed with gzip -9n, where `cmake --install` leaves them plain.
file(GLOB_RECURSE pages ${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*.[1-9])
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${page} failed")
  endif()
endforeach()
