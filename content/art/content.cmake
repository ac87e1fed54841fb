# Pictures: every SVG under content/art/ becomes a lossless WebP of the SVG's own size at the
# same relative path under the content folder (rendered by rsvg-convert, packed by cwebp: the
# same pixels as the PNG, in about a third of the bytes). The site draws the SVG itself, so the
# build also writes each SVG with its text turned into paths (a phone may lack the font) into
# ROOMESCAPE_WEB_ONLY_DIR.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(CWEBP cwebp REQUIRED)
file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.svg")
foreach(src IN LISTS art_sources)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_LIST_DIR}" "${src}")
    string(REGEX REPLACE "\\.svg$" "" stem "${rel}")
    set(png "${ROOMESCAPE_CONTENT_WORK_DIR}/art/${stem}.png")
    set(out "${ROOMESCAPE_CONTENT_DIR}/art/${stem}.webp")
    set(web_svg "${ROOMESCAPE_WEB_ONLY_DIR}/art/${stem}.svg")
    get_filename_component(png_dir "${png}" DIRECTORY)
    get_filename_component(out_dir "${out}" DIRECTORY)
    get_filename_component(web_dir "${web_svg}" DIRECTORY)
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${png_dir}" "${out_dir}"
        COMMAND "${RSVG_CONVERT}" --format=png --output "${png}" "${src}"
        COMMAND "${CWEBP}" -quiet -lossless -z 6 -exact "${png}" -o "${out}"
        DEPENDS "${src}" VERBATIM)
    add_custom_command(OUTPUT "${web_svg}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${web_dir}"
        COMMAND "${RSVG_CONVERT}" --format=svg --output "${web_svg}" "${src}"
        DEPENDS "${src}" VERBATIM)
    roomescape_add_content_outputs("${out}" "${web_svg}")
endforeach()
