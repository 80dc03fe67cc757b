# Run when installing: writes the desktop entry with the launcher's full path
# under the prefix in force now.
set(launcher "${KVZ_BINDIR}/kvizotek")
if(NOT IS_ABSOLUTE "${launcher}")
  set(launcher "${CMAKE_INSTALL_PREFIX}/${launcher}")
endif()
# An Exec path with other characters is quoted as desktop entries want:
# backslash, double quote, dollar and backquote escaped inside the quotes,
# then every backslash doubled for the string value, and % doubled.
if(launcher MATCHES "[^-A-Za-z0-9_./+]")
  string(REGEX REPLACE "([\\\"$`])" "\\\\\\1" launcher "${launcher}")
  string(REPLACE "\\" "\\\\" launcher "${launcher}")
  string(REPLACE "%" "%%" launcher "${launcher}")
  set(launcher "\"${launcher}\"")
endif()
set(KVZ_DESKTOP_EXEC "${launcher}")
configure_file("${KVZ_DESKTOP_TEMPLATE}" "${KVZ_DESKTOP_ENTRY}" @ONLY)
