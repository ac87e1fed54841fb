# Pictures: every SVG under content/art/ becomes a PNG of the SVG's own size at the same
# relative path under the content folder, rendered by rsvg-convert.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.svg")
foreach(src IN LISTS art_sources)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_LIST_DIR}" "${src}")
    string(REGEX REPLACE "\\.svg$" ".png" rel_png "${rel}")
    set(out "${ROOMESCAPE_CONTENT_DIR}/art/${rel_png}")
    get_filename_component(out_dir "${out}" DIRECTORY)
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
        COMMAND "${RSVG_CONVERT}" --format=png --output "${out}" "${src}"
        DEPENDS "${src}" VERBATIM)
    roomescape_add_content_outputs("${out}")
endforeach()
