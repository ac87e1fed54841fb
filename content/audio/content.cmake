# Sounds: every recipe under content/audio/ (se/seNN.json, music/NAME.json) is rendered by the
# synth tool into a WAV at the same relative path under the content folder.
file(GLOB_RECURSE audio_recipes CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.json")
foreach(src IN LISTS audio_recipes)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_LIST_DIR}" "${src}")
    string(REGEX REPLACE "\\.json$" ".wav" rel_wav "${rel}")
    set(out "${ROOMESCAPE_CONTENT_DIR}/audio/${rel_wav}")
    get_filename_component(out_dir "${out}" DIRECTORY)
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
        COMMAND synth "${src}" "${out}"
        DEPENDS "${src}" synth
        COMMENT "Synthesising audio/${rel_wav}"
        VERBATIM)
    roomescape_add_content_outputs("${out}")
endforeach()
