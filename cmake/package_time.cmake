# Read by cpack before it packs: the time stamps in the package are those of the last commit
# (SOURCE_DATE_EPOCH, unless it is set already), so that the same commit gives the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_PELLASTROVIN_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE pellastrovin_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE pellastrovin_git_failed ERROR_QUIET)
  if(pellastrovin_git_failed EQUAL 0 AND pellastrovin_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${pellastrovin_commit_time})
  endif()
endif()
