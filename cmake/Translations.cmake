# The translations of the program's texts, one .ts file per part of the
# program under translations/ (kept up to date by scripts/update_translations.sh),
# compiled at build time into one .qm file a language, which the programs
# carry as a resource (":/translations/puchiporo_<language>.qm").
find_program(LRELEASE lrelease HINTS /usr/lib/qt6/bin REQUIRED)
# English; Japanese for the few texts that are written in English.
set(PUCHIPORO_TRANSLATION_LANGUAGES en ja)
set(PUCHIPORO_TRANSLATION_FILES)
foreach(language ${PUCHIPORO_TRANSLATION_LANGUAGES})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/*_${language}.ts)
  if(NOT sources)
    continue()
  endif()
  set(output ${CMAKE_BINARY_DIR}/translations/puchiporo_${language}.qm)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations
    COMMAND ${LRELEASE} -silent ${sources} -qm ${output}
    DEPENDS ${sources}
    VERBATIM)
  list(APPEND PUCHIPORO_TRANSLATION_FILES ${output})
endforeach()
add_custom_target(translations ALL DEPENDS ${PUCHIPORO_TRANSLATION_FILES})
