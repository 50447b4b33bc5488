# The program's icon in the sizes of the hicolor theme, drawn from the one SVG
# at build time: installed into the theme (cmake/Install.cmake) and built into
# the program as the copy it uses where the theme has none.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(PUCHIPORO_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/desktop/puchiporo.svg)
set(PUCHIPORO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(PUCHIPORO_ICON_FILES)
foreach(size ${PUCHIPORO_ICON_SIZES})
  set(folder ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps)
  add_custom_command(
    OUTPUT ${folder}/puchiporo.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${folder}/puchiporo.png ${PUCHIPORO_ICON_SVG}
    DEPENDS ${PUCHIPORO_ICON_SVG}
    VERBATIM)
  list(APPEND PUCHIPORO_ICON_FILES ${folder}/puchiporo.png)
endforeach()
add_custom_target(icons ALL DEPENDS ${PUCHIPORO_ICON_FILES})
