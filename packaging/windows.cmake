# The Windows archive: quorex.scr, how to install it, and the licence, at the archive's top.
install(TARGETS quorex_scr RUNTIME DESTINATION .)

# Text files with Windows line ends, so that every editor shows their lines.
foreach(text windows/INSTALL.txt ../LICENSE)
  get_filename_component(name ${text} NAME_WE)
  file(READ ${text} content)
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt "${content}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${text})
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME quorex-${QUOREX_PACKAGE_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
