# Writes the build's version header and a CMake fragment for CPack, rewriting them only when
# their text changes. Run at every build, so a new commit shows without configuring again.
#
# In: SOURCE_DIR, PROJECT_VERSION, OUTPUT_HEADER, OUTPUT_CMAKE.
# The version is the project version at a release (HEAD tagged v<version>), otherwise the
# project version followed by "+git<commit date>.<commit>", which sorts after the release in
# Debian's version order. Without git, or with TAVORIN_RELEASE_BUILD set in the environment (a
# release built from a checkout before its tag, as the package test does), the project version
# stands alone.
find_package(Git QUIET)
set(version "${PROJECT_VERSION}")
set(commit "unknown")
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE head_result ERROR_QUIET)
    if(head_result EQUAL 0 AND head)
        set(commit "${head}")
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --exact-match
                                --tags --match "v${PROJECT_VERSION}" HEAD
                        RESULT_VARIABLE release_result OUTPUT_QUIET ERROR_QUIET)
        if(NOT release_result EQUAL 0 AND NOT DEFINED ENV{TAVORIN_RELEASE_BUILD})
            execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" log -1
                                    --format=%cd --date=format:%Y%m%d HEAD
                            OUTPUT_VARIABLE commit_date OUTPUT_STRIP_TRAILING_WHITESPACE
                            ERROR_QUIET)
            set(version "${PROJECT_VERSION}+git${commit_date}.${head}")
        endif()
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" diff-index --quiet HEAD --
                        RESULT_VARIABLE dirty_result OUTPUT_QUIET ERROR_QUIET)
        if(NOT dirty_result EQUAL 0)
            set(commit "${commit}-dirty")
        endif()
    endif()
endif()

set(header_text "// Generated at build time by cmake/write_version.cmake.\n#pragma once\n\n")
string(APPEND header_text "#define TAVORIN_VERSION \"${version}\"\n")
string(APPEND header_text "#define TAVORIN_GIT_COMMIT \"${commit}\"\n")
set(cmake_text "set(TAVORIN_BUILD_VERSION \"${version}\")\nset(TAVORIN_BUILD_COMMIT \"${commit}\")\n")

foreach(pair "OUTPUT_HEADER;header_text" "OUTPUT_CMAKE;cmake_text")
    list(GET pair 0 path_var)
    list(GET pair 1 text_var)
    set(old_text "")
    if(EXISTS "${${path_var}}")
        file(READ "${${path_var}}" old_text)
    endif()
    if(NOT old_text STREQUAL "${${text_var}}")
        file(WRITE "${${path_var}}" "${${text_var}}")
    endif()
endforeach()
