# Dependencies of the Windows cross build. Qt comes from the Windows Qt given in
# CMAKE_PREFIX_PATH (scripts/windows/build-qt.sh); nlohmann-json and fmt (header-only) come from
# Debian's headers, exposed through a folder of their own so that the rest of /usr/include, the
# Linux C library's, never mixes with mingw's.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Test)

set(_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_host_headers})
foreach(_library nlohmann fmt)
    if(NOT EXISTS /usr/include/${_library})
        message(FATAL_ERROR "/usr/include/${_library} is missing; run scripts/install-deps.sh")
    endif()
    file(CREATE_LINK /usr/include/${_library} ${_host_headers}/${_library} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_host_headers})
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_host_headers}
    INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# zlib, which the workbooks are deflated with, cross-built as a static library by
# scripts/windows/build-zlib.sh into a prefix of its own in CMAKE_PREFIX_PATH.
find_path(ZLIB_INCLUDE_DIR zlib.h REQUIRED)
find_library(ZLIB_LIBRARY NAMES libz.a z REQUIRED)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
    IMPORTED_LOCATION ${ZLIB_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ZLIB_INCLUDE_DIR})
