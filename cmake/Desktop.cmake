# What a Linux desktop needs besides the programs: the launcher of the settings, its icon, the
# manual pages and the documentation; and the Debian package that carries them all.
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/glimmerhaven-settings.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/glimmerhaven.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
# The manual pages and the changelog are installed compressed, as Debian has them (gzip -n: the
# same bytes on every build).
find_program(GH_GZIP gzip REQUIRED)
set(GH_COMPRESSED)
foreach(source docs/man/glimmerhaven.1 docs/man/glimmerhaven-pack.1 assets/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${GH_GZIP} ${PROJECT_SOURCE_DIR}/${source} ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND GH_COMPRESSED ${compressed})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${GH_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/compressed/glimmerhaven.1.gz ${CMAKE_BINARY_DIR}/compressed/glimmerhaven-pack.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/formats.md ${PROJECT_SOURCE_DIR}/docs/password.md
              ${PROJECT_SOURCE_DIR}/docs/desktop.md ${PROJECT_SOURCE_DIR}/docs/reliability.md
              ${PROJECT_SOURCE_DIR}/assets/debian/copyright ${CMAKE_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${GH_DOC_DESTINATION})

# A Debian package; build it from a tree configured with -DCMAKE_INSTALL_PREFIX=/usr, so that the
# help page and the PAM service lie where the program looks for them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerhaven)
# The maintainer line is the project's own, in one place (assets/debian/changelog signs with it too).
set(GH_MAINTAINER "Glimmerhaven maintainers <maintainers@glimmerhaven.example>")
set(CPACK_PACKAGE_VENDOR "Glimmerhaven")
set(CPACK_PACKAGE_CONTACT "${GH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GH_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slide-show screen saver")
set(CPACK_PACKAGE_DESCRIPTION "Shows the pictures of a folder or a template with fourteen transitions,
sounds and comments; includes a template designer and writes self-contained
show files.")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian ships programs without their debugging sections.
set(CPACK_STRIP_FILES ON)
# The PAM service is a configuration file: a local change to it survives an upgrade, and only a
# purge removes it.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/pam.d/glimmerhaven\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; what Qt and GStreamer load at run
# time (the X11 platform plugin, the WebP and TIFF readers, the media back end and its plugins) and
# what the program loads itself (libheif, at the first HEIC or AVIF picture) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, libheif1, libqt6multimedia6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libpam-runtime")
# Qt loads its Wayland platform plugin at run time in a Wayland session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-pulseaudio, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xss-lock | xautolock | swayidle")
include(CPack)
