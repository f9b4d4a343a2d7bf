# Writes the package's compressed documents for the build's version, rewriting nothing that is
# already current: the Debian changelog (a development entry first when the build is not a
# release) and the manual pages with their version and date filled in. gzip -9n, as Debian
# wants them: best compression, no name or time stamp inside.
#
# In: SOURCE_DIR, PROJECT_VERSION, VERSION_CMAKE (from write_version.cmake), OUTPUT_DIR,
#     MAN_PAGES (names under packaging/man), MAINTAINER.
include("${VERSION_CMAKE}")
find_program(GZIP gzip REQUIRED)

function(write_if_changed path text)
    set(old "")
    if(EXISTS "${path}")
        file(READ "${path}" old)
    endif()
    if(NOT old STREQUAL "${text}")
        file(WRITE "${path}" "${text}")
    endif()
endfunction()

function(gzip_if_changed plain compressed)
    if(NOT EXISTS "${compressed}" OR "${plain}" IS_NEWER_THAN "${compressed}")
        execute_process(COMMAND "${GZIP}" -9n -c "${plain}" OUTPUT_FILE "${compressed}"
                        RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "gzip failed for ${plain}")
        endif()
    endif()
endfunction()

file(MAKE_DIRECTORY "${OUTPUT_DIR}/man")
file(READ "${SOURCE_DIR}/packaging/debian/changelog" releases)
set(changelog "${releases}")
set(man_date "2026-12-21")
if(NOT TAVORIN_BUILD_VERSION STREQUAL PROJECT_VERSION)
    find_package(Git QUIET)
    set(build_date "")
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" log -1 --format=%aD HEAD
                        OUTPUT_VARIABLE build_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" log -1 --format=%as HEAD
                        OUTPUT_VARIABLE man_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT build_date)
        string(TIMESTAMP build_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    endif()
    set(changelog "tavorin-flight-console (${TAVORIN_BUILD_VERSION}) UNRELEASED; urgency=medium

  * Development build of commit ${TAVORIN_BUILD_COMMIT}.

 -- ${MAINTAINER}  ${build_date}

${releases}")
endif()
write_if_changed("${OUTPUT_DIR}/changelog" "${changelog}")
gzip_if_changed("${OUTPUT_DIR}/changelog" "${OUTPUT_DIR}/changelog.gz")

foreach(page IN LISTS MAN_PAGES)
    file(READ "${SOURCE_DIR}/packaging/man/${page}" text)
    string(REPLACE "@TAVORIN_VERSION@" "${TAVORIN_BUILD_VERSION}" text "${text}")
    string(REPLACE "@TAVORIN_MAN_DATE@" "${man_date}" text "${text}")
    write_if_changed("${OUTPUT_DIR}/man/${page}" "${text}")
    gzip_if_changed("${OUTPUT_DIR}/man/${page}" "${OUTPUT_DIR}/man/${page}.gz")
endforeach()
