# Run by CPack on the staged package (CPACK_PRE_BUILD_SCRIPTS): what Debian's
# tools do to a package's files and `cmake --install` does not. The programs
# are stripped as dh_strip strips them (no symbols but those needed, no
# .comment or .note section) and the manual pages compressed with gzip -9n.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed")
  endif()
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(f ${files})
  if(NOT IS_SYMLINK ${f})
    file(READ ${f} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      run(${CPACK_MARROWBY_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded ${f})
    endif()
  endif()
endforeach()

file(GLOB_RECURSE pages ${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*.[1-9])
foreach(page ${pages})
  run(gzip -9nf ${page})
endforeach()
