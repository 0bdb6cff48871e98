# Where an installation puts the kiosk's files (GNUInstallDirs), set before the targets so the
# program can be told where its camera module lies relative to itself.
include(GNUInstallDirs)

if(WIN32)
  # windeployqt gathers everything beside the program.
  set(KIOSK_INSTALL_MODULEDIR ${CMAKE_INSTALL_BINDIR})
else()
  set(KIOSK_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/yard-kiosk)
endif()
cmake_path(ABSOLUTE_PATH KIOSK_INSTALL_MODULEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE module_dir_full)
file(RELATIVE_PATH KIOSK_MODULEDIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${module_dir_full})
if(KIOSK_MODULEDIR_FROM_PROGRAM STREQUAL "")
  set(KIOSK_MODULEDIR_FROM_PROGRAM .)
endif()
