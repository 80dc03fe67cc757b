# Read by cpack as it runs, so the packager's environment of that moment
# decides: DEB_BUILD_OPTIONS=nostrip keeps the debugging symbols.
if("$ENV{DEB_BUILD_OPTIONS}" MATCHES "(^|[ ,])nostrip([ ,]|$)")
  set(CPACK_STRIP_FILES OFF)
else()
  set(CPACK_STRIP_FILES ON)
endif()
# The dependencies are worked out from the libraries the game links, with
# their versions; a hand-written list would go stale.
find_program(KVZ_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT KVZ_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps is needed to work out the package's dependencies: install dpkg-dev")
endif()
