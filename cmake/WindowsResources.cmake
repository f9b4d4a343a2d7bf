# The icon and version resource of a Windows program: the project's icon and its one version
# (the numbers from CMake's project version, the texts from build_version.h, so a new commit
# shows in Explorer's properties as in --version).
#   tavorin_windows_resources(<target> "<Turkish description>")
if(WIN32)
    enable_language(RC)
endif()

function(tavorin_windows_resources target description)
    if(NOT WIN32)
        return()
    endif()
    set(TAVORIN_RC_NAME ${target})
    set(TAVORIN_RC_DESCRIPTION "${description}")
    set(TAVORIN_RC_ICON ${PROJECT_SOURCE_DIR}/resources/icons/tavorin-flight-console.ico)
    set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_resource.rc.in ${rc_file} @ONLY)
    # windres leaves no list of what it included: the version header and the icon are named.
    set_source_files_properties(${rc_file} PROPERTIES
        OBJECT_DEPENDS "${TAVORIN_VERSION_HEADER};${TAVORIN_RC_ICON}")
    target_sources(${target} PRIVATE ${rc_file})
    target_link_libraries(${target} PRIVATE tavorin_build_version)
endfunction()
