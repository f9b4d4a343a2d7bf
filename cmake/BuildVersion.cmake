# The one version of the build: CMake's project version, with the git commit between releases.
# tavorin_build_version: an interface target whose users may include "build_version.h"
# (TAVORIN_VERSION, TAVORIN_GIT_COMMIT); the header is refreshed at every build.
set(TAVORIN_VERSION_DIR ${PROJECT_BINARY_DIR}/generated)
set(TAVORIN_VERSION_HEADER ${TAVORIN_VERSION_DIR}/build_version.h)
set(TAVORIN_VERSION_CMAKE ${TAVORIN_VERSION_DIR}/build_version.cmake)

set(_tavorin_version_command
    ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPROJECT_VERSION=${PROJECT_VERSION}
    -DOUTPUT_HEADER=${TAVORIN_VERSION_HEADER} -DOUTPUT_CMAKE=${TAVORIN_VERSION_CMAKE}
    -P ${PROJECT_SOURCE_DIR}/cmake/write_version.cmake)
# Once at configure time, so the files exist before the first build.
execute_process(COMMAND ${_tavorin_version_command})
add_custom_target(tavorin_version_files ALL
    COMMAND ${_tavorin_version_command}
    BYPRODUCTS ${TAVORIN_VERSION_HEADER} ${TAVORIN_VERSION_CMAKE}
    COMMENT "Build version"
    VERBATIM)

add_library(tavorin_build_version INTERFACE)
target_include_directories(tavorin_build_version INTERFACE ${TAVORIN_VERSION_DIR})
add_dependencies(tavorin_build_version tavorin_version_files)
