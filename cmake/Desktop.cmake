# What a Linux desktop needs besides the programs: the launcher of the settings, its icon, the
# manual pages and the documentation; and the Debian package that carries them all.
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/glimmerhaven-settings.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/glimmerhaven.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/glimmerhaven.1 ${PROJECT_SOURCE_DIR}/docs/man/glimmerhaven-pack.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/formats.md ${PROJECT_SOURCE_DIR}/docs/password.md
              ${PROJECT_SOURCE_DIR}/docs/desktop.md ${PROJECT_SOURCE_DIR}/docs/reliability.md
        DESTINATION ${GH_DOC_DESTINATION})

# A Debian package; build it from a tree configured with -DCMAKE_INSTALL_PREFIX=/usr, so that the
# help page and the PAM service lie where the program looks for them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerhaven)
set(CPACK_PACKAGE_VENDOR "Brindlewick")
set(CPACK_PACKAGE_CONTACT "Glimmerhaven developers <glimmerhaven@brindlewick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slide-show screen saver")
set(CPACK_PACKAGE_DESCRIPTION "Shows the pictures of a folder or a template with fourteen transitions, sounds and comments; includes a template designer and writes self-contained show files.")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link come from dpkg-shlibdeps; what Qt and GStreamer load at run
# time (the X11 platform plugin, the WebP and TIFF readers, the media back end and its plugins) is
# named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6multimedia6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libpam-runtime")
# Qt loads its Wayland platform plugin at run time in a Wayland session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-pulseaudio, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xss-lock | xautolock | swayidle")
include(CPack)
