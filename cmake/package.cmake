# The Debian packages of a release build (scripts/package.sh): yard-kiosk for a terminal,
# yard-kiosk-patchtool for publishers, each stripped with its debug information in a -dbgsym.
set(CPACK_PACKAGE_NAME yard-kiosk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Yard kiosk maintainers <yard-kiosk@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL kiosk patchtool)
# The first line of each description is the package's synopsis.
set(CPACK_DEBIAN_KIOSK_DESCRIPTION
    "Yard time-clock kiosk\nCard punches with a selfie, temporary workers and time-off requests, with a\nkiosk session that boots a terminal into the kiosk (yard-kiosk@tty7.service).")
set(CPACK_DEBIAN_PATCHTOOL_DESCRIPTION
    "Publisher's tool of the yard time-clock kiosk\nMakes the key pair and the signed patch feed that kiosks install from, and\nverifies a feed as a kiosk will.")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_KIOSK_PACKAGE_NAME yard-kiosk)
set(CPACK_DEBIAN_PATCHTOOL_PACKAGE_NAME yard-kiosk-patchtool)
# Beside the linked libraries: what Qt loads at run time (the X11 and Wayland platforms, the
# position sources; the JPEG reader and the GStreamer camera backend come with the linked
# libqt6gui6 and libqt6multimedia6), GStreamer's camera source and encoders, the compositor of
# the kiosk session (cage refuses to start without Xwayland), libcurl for the selfie upload
# (loaded at the first upload, so shlibdeps never sees it; 7.85 for CURLOPT_PROTOCOLS_STR) and
# what the maintainer scripts run. The fonts are built into the program. The on-screen keyboard is
# Qt's input-method plugin with its QML keyboard and the QML modules it imports at run time
# (without any one of them: "Type Keyboard unavailable", and no keyboard comes up).
set(CPACK_DEBIAN_KIOSK_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, libqt6positioning6-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, cage, xwayland, libcurl4 (>= 7.85), qt6-virtualkeyboard-plugin, qml6-module-qtquick-virtualkeyboard, qml6-module-qt-labs-folderlistmodel, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, adduser")
set(debian_scripts ${PROJECT_SOURCE_DIR}/packaging/linux/debian)
set(CPACK_DEBIAN_KIOSK_PACKAGE_CONTROL_EXTRA
    ${debian_scripts}/postinst ${debian_scripts}/prerm ${debian_scripts}/postrm
    ${debian_scripts}/conffiles)

include(CPack)
