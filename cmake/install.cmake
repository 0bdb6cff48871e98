# What an installation holds, in two components: kiosk (a terminal's program, camera module,
# settings example, desktop entry, icon and kiosk session) and patchtool (for publishers).
install(TARGETS kiosk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kiosk)
install(TARGETS kiosk_qt_camera LIBRARY DESTINATION ${KIOSK_INSTALL_MODULEDIR} COMPONENT kiosk)
install(TARGETS patchtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT patchtool)

set(linux_files ${PROJECT_SOURCE_DIR}/packaging/linux)
install(FILES ${PROJECT_SOURCE_DIR}/config/kiosk.example.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/yard-kiosk COMPONENT kiosk)
if(UNIX AND NOT APPLE)
  install(FILES ${linux_files}/yard-kiosk.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT kiosk)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/logo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps
          RENAME yard-kiosk.png COMPONENT kiosk)
  # The kiosk session runs the packaged program from /usr; PAM reads only /etc/pam.d.
  install(FILES ${linux_files}/yard-kiosk@.service DESTINATION lib/systemd/system COMPONENT kiosk)
  install(FILES ${linux_files}/yard-kiosk.pam DESTINATION /etc/pam.d RENAME yard-kiosk
          COMPONENT kiosk)
endif()
