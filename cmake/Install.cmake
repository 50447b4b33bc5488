# What `cmake --install` puts where, and the Debian package made of it
# (`cpack -G DEB`, see scripts/package.sh). Test programs and test libraries
# have no install rules.
include(GNUInstallDirs)

# The programs look for "pxtone.dll" in the folder of their executable, the
# real file with links resolved: the window, the command-line front end and
# the library live in a private folder, and the commands in bin/ are links
# into it. A plain "lib", not the multiarch library folder, as nothing links
# against these files. A program in that folder below the configured prefix
# keeps its settings and log in the user's folders (common/ProgramFiles).
install(TARGETS puchiporo puchiporo-cli puchiporo-worker RUNTIME DESTINATION ${PUCHIPORO_PRIVATE_DIR})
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
# A stripped install (the package's) drops the compiler's notes too, as
# Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${PUCHIPORO_PRIVATE_DIR}/puchiporo ${PUCHIPORO_PRIVATE_DIR}/puchiporo-cli
                 ${PUCHIPORO_PRIVATE_DIR}/pxtone.dll ${CMAKE_INSTALL_BINDIR}/puchiporo-maketune)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.ptcop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/puchiporo/examples)

# Documentation: the manual pages in English and in Japanese (man/ja),
# compressed as Debian wants them (gzip -9n), the README, the copyright and
# the changelog; bash and zsh completion of puchiporo-cli.
find_program(GZIP gzip REQUIRED)
set(pages puchiporo puchiporo-cli puchiporo-maketune)
set(docs)
foreach(page ${pages})
  list(APPEND docs man/${page}.1 man/ja/${page}.1)
endforeach()
set(compressed)
foreach(doc ${docs} changelog)
  if(doc STREQUAL changelog)
    set(source ${PROJECT_SOURCE_DIR}/resources/debian/changelog)
  else()
    set(source ${PROJECT_SOURCE_DIR}/docs/${doc})
  endif()
  set(copy ${CMAKE_BINARY_DIR}/doc/${doc})
  get_filename_component(folder ${copy} DIRECTORY)
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${GZIP} -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed ${copy}.gz)
endforeach()
add_custom_target(docs ALL DEPENDS ${compressed})
foreach(page ${pages})
  install(FILES ${CMAKE_BINARY_DIR}/doc/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/doc/man/ja/${page}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(completion ${PROJECT_SOURCE_DIR}/resources/completion)
install(FILES ${completion}/puchiporo-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME puchiporo-cli)
install(FILES ${completion}/_puchiporo-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# Desktop integration: the menu entry, the file types it opens, the icon in the
# sizes of the hicolor theme (cmake/Icons.cmake), and the software-centre
# description.
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop}/example.puchiporo.Puchiporo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/puchiporo-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME puchiporo.xml)
install(FILES ${desktop}/example.puchiporo.Puchiporo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/puchiporo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converts pxtone tunes into WAVE, FLAC, Ogg, Opus or MP3 files")
set(CPACK_PACKAGE_DESCRIPTION
    "Puchiporo converts tunes of the pxtone synthesizer (*.ptcop, *.pttune)
into PCM WAVE, FLAC, Ogg Vorbis, Opus or MP3 files, with loop points for
games, one by one or a whole list at once, through the
synthesizer library pxtone.dll. It comes with a stand-in library of its own
that plays every tune as a beat grid. The window is in Japanese.")
set(CPACK_STRIP_FILES ON)
# The prefix that the programs were built for: they know themselves installed
# by their folder below it.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://puchiporo.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libasound2, fonts-noto-cjk | fonts-japanese-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
