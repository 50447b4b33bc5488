# What `cmake --install` puts where, and the Debian package made of it
# (`cpack -G DEB`, see scripts/package.sh). Test programs and test libraries
# have no install rules.
include(GNUInstallDirs)

# The programs look for "pxtone.dll" in the folder of their executable, the
# real file with links resolved: the window, the command-line front end and
# the library live in a private folder, and the commands in bin/ are links
# into it. A plain "lib", not the multiarch library folder, as nothing links
# against these files.
set(PUCHIPORO_PRIVATE_DIR lib/puchiporo)
install(TARGETS puchiporo puchiporo-cli RUNTIME DESTINATION ${PUCHIPORO_PRIVATE_DIR})
install(TARGETS pxtone LIBRARY DESTINATION ${PUCHIPORO_PRIVATE_DIR})
foreach(program puchiporo puchiporo-cli)
  file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${PUCHIPORO_PRIVATE_DIR}/${program})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    message(STATUS \"Installing: \${link} -> ${link_target}\")
    get_filename_component(bin \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"${link_target}\" \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
  ")
endforeach()
install(TARGETS puchiporo-maketune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.ptcop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/puchiporo/examples)

# Desktop integration: the menu entry, the file types it opens, the icon in the
# sizes of the hicolor theme (drawn from the one SVG at build time), and the
# software-centre description.
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop}/example.puchiporo.Puchiporo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/puchiporo-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME puchiporo.xml)
install(FILES ${desktop}/example.puchiporo.Puchiporo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/puchiporo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(folder ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps)
  add_custom_command(
    OUTPUT ${folder}/puchiporo.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${folder}/puchiporo.png ${desktop}/puchiporo.svg
    DEPENDS ${desktop}/puchiporo.svg
    VERBATIM)
  list(APPEND icon_pngs ${folder}/puchiporo.png)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The Debian package. dpkg-shlibdeps finds the libraries that the program and
# the synthesizer library link against; what they load at run time is named
# here: Qt's platform plugins (no window without them), ALSA for the sound
# check, a Japanese font and Qt's Japanese dialog texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME puchiporo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Puchiporo developers")
set(CPACK_PACKAGE_CONTACT "Puchiporo developers <puchiporo@puchiporo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converts pxtone tunes into WAVE files")
set(CPACK_PACKAGE_DESCRIPTION
    "Puchiporo converts tunes of the pxtone synthesizer (*.ptcop, *.pttune)
into PCM WAVE files, one by one or a whole list at once, through the
synthesizer library pxtone.dll. It comes with a stand-in library of its own
that plays every tune as a beat grid. The window is in Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://puchiporo.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libasound2, fonts-noto-cjk | fonts-japanese-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
