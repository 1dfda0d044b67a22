# The Debian package: the program, its link in the xscreensaver daemon's folder of display modes,
# the settings page of xscreensaver-settings, the desktop entry MATE's and Xfce's screen savers
# list, the manual page, the copyright and the changelog.
include(GNUInstallDirs)
set(hack_dir ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorex)

install(TARGETS quorex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install also drops the sections a program never reads, as Debian's own tools do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quorex\" COMMAND_ERROR_IS_FATAL ANY)
endif()")

# A relative link, so that the installed tree works wherever it is unpacked.
file(RELATIVE_PATH link_target /${hack_dir} /${CMAKE_INSTALL_BINDIR}/quorex)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/hack)
file(CREATE_LINK ${link_target} ${CMAKE_CURRENT_BINARY_DIR}/hack/quorex SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/hack/quorex DESTINATION ${hack_dir})

install(FILES linux/quorex.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/xscreensaver/config)
# mate-screensaver runs only programs from the folders it knows: the entry names the link in the
# daemon's folder, not /usr/bin/quorex.
install(FILES linux/quorex.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications/screensavers)
install(FILES linux/copyright DESTINATION ${doc_dir})

# Debian wants both compressed at the highest level and without a time stamp.
foreach(file quorex.6 changelog)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/linux/${file} > ${file}.gz
    DEPENDS linux/${file} VERBATIM)
endforeach()
add_custom_target(quorex_docs ALL DEPENDS quorex.6.gz changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quorex.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Quorex developers <maintainers@users.noreply.c-seed-d57fd85d.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION [=[
Quorex fills the screen with black and animates coloured lines on it in six
modes: lines, boxes, circles or parallelograms drifting and mirrored into the
four corners, or one line or box leaving a trail of its last positions.
Colours change at random every few seconds.
.
It runs as a display mode of the xscreensaver daemon (a settings page for
xscreensaver-settings is included) or on its own with the switches of a
Windows screen saver: /S for the show, /C for its setup dialog.]=])
