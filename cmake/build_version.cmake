# Writes the source that tells the programs their version: the project's version, and the git
# revision of the checkout they were built from (none from a tarball or without git). Run at
# every build; the file is rewritten only when its text changes, so an unchanged revision
# relinks nothing.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P build_version.cmake
set(revision "")
if(EXISTS "${SOURCE_DIR}/.git")
  find_program(GIT_EXECUTABLE git)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C "${SOURCE_DIR}" describe --always --dirty
                            --abbrev=12 --exclude=*
                    OUTPUT_VARIABLE revision RESULT_VARIABLE rc ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
      set(revision "")
    endif()
  endif()
endif()
set(text "// Made at build time by cmake/build_version.cmake.
#include \"engine/platform/build_version.h\"

namespace velkoro::platform {
const char* buildVersion() { return \"${VERSION}\"; }
const char* buildRevision() { return \"${revision}\"; }
}  // namespace velkoro::platform
")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
