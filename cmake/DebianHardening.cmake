# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on:
# fortified functions, a stack protector, format checks, control-flow protection, read-only
# relocations bound at start (relro, bindnow) and a position-independent executable.
# Only the hardening flags are taken: optimisation and debug levels stay the build type's.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
    return()
endif()

set(_hardening_flags)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    list(APPEND _hardening_flags_${kind} ${_flags})
endforeach()

foreach(flag IN LISTS _hardening_flags_CPPFLAGS _hardening_flags_CXXFLAGS)
    if(flag MATCHES "^-D_FORTIFY_SOURCE=")
        # Fortification needs optimisation; an unoptimised build would warn in every file.
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
    elseif(flag MATCHES "^-fstack-protector|^-fstack-clash-protection|^-fcf-protection|^-Wformat|^-Werror=format-security")
        add_compile_options(${flag})
    endif()
endforeach()
foreach(flag IN LISTS _hardening_flags_LDFLAGS)
    if(flag MATCHES "^-Wl,-z,(relro|now)$")
        add_link_options(${flag})
    endif()
endforeach()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
