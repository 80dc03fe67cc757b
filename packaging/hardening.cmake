# A build given no flags by a packager takes the hardening flags of
# dpkg-buildflags (stack protector, fortified functions, relro, bindnow), as
# a Debian package would have them; Debian's compilers make PIE already.
# Not for Debug, sanitizer or fuzz builds, whose flags are their own.
if(NOT EMSCRIPTEN)
  find_program(KVZ_DPKG_BUILDFLAGS dpkg-buildflags)
  set(kvz_hardening_default OFF)
  if(KVZ_DPKG_BUILDFLAGS AND NOT CMAKE_CXX_FLAGS AND NOT CMAKE_EXE_LINKER_FLAGS AND NOT KVZ_SANITIZE
     AND NOT KVZ_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(kvz_hardening_default ON)
  endif()
  option(KVZ_HARDENING "Add the hardening flags of dpkg-buildflags" ${kvz_hardening_default})
  if(KVZ_HARDENING)
    if(NOT KVZ_DPKG_BUILDFLAGS)
      message(FATAL_ERROR "KVZ_HARDENING needs dpkg-buildflags (dpkg-dev)")
    endif()
    set(kvz_hardening_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${KVZ_DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(APPEND kvz_hardening_flags ${flags})
    endforeach()
    # Only the hardening: optimisation and debugging stay the build type's.
    list(FILTER kvz_hardening_flags INCLUDE REGEX
         "^(-fstack-protector.*|-fstack-clash-protection|-fcf-protection.*|-D_FORTIFY_SOURCE=.*|-Wformat.*|-Werror=format-security|-Wl,-z,.*)$")
    list(REMOVE_DUPLICATES kvz_hardening_flags)
    set(kvz_link_flags ${kvz_hardening_flags})
    list(FILTER kvz_link_flags INCLUDE REGEX "^-Wl,")
    list(FILTER kvz_hardening_flags EXCLUDE REGEX "^-Wl,")
    add_compile_options(${kvz_hardening_flags})
    add_link_options(${kvz_link_flags})
    message(STATUS "Hardening flags: ${kvz_hardening_flags} ${kvz_link_flags}")
  endif()
endif()
