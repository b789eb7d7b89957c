# Writes the source date of the build, in seconds since 1970 (UTC), to
# OUTPUT: SOURCE_DATE_EPOCH from the environment when it is set, else the
# time of the commit checked out in SOURCE_DIR, else nothing (the compiler
# then uses the clock). The file is rewritten only when its content
# changes, so that only a new date recompiles what uses it.
#
#   cmake -DSOURCE_DIR=DIR -DOUTPUT=FILE -P source_date_epoch.cmake

set(epoch "")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '${epoch}'")
  endif()
else()
  find_program(QUORVEX_GIT git)
  if(QUORVEX_GIT)
    execute_process(
      COMMAND ${QUORVEX_GIT} -C ${SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE commit_time
      RESULT_VARIABLE git_status
      ERROR_QUIET
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(epoch "${commit_time}")
    endif()
  endif()
endif()

set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT EXISTS "${OUTPUT}" OR NOT old STREQUAL epoch)
  file(WRITE "${OUTPUT}" "${epoch}")
endif()
