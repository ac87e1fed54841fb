# Sounds: every recipe under content/audio/ (se/seNN.json, music/NAME.json) is rendered by the
# synth tool into a WAV in the work folder, then encoded as Ogg Opus at the same relative path
# under the content folder (audio/se/seNN.opus; SDL_mixer and browsers play it). The site also
# carries an AAC copy (.m4a) for browsers without Opus, in ROOMESCAPE_WEB_ONLY_DIR.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(OPUSENC opusenc REQUIRED)
find_program(FFMPEG ffmpeg REQUIRED)
file(GLOB_RECURSE audio_recipes CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.json")
foreach(src IN LISTS audio_recipes)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_LIST_DIR}" "${src}")
    string(REGEX REPLACE "\\.json$" "" stem "${rel}")
    # Music is heard for minutes and in stereo; effects are short and mono.
    if(stem MATCHES "^music/")
        set(opus_rate 96)
        set(aac_rate 128k)
    else()
        set(opus_rate 64)
        set(aac_rate 96k)
    endif()
    set(wav "${ROOMESCAPE_CONTENT_WORK_DIR}/audio/${stem}.wav")
    set(out "${ROOMESCAPE_CONTENT_DIR}/audio/${stem}.opus")
    set(aac "${ROOMESCAPE_WEB_ONLY_DIR}/audio/${stem}.m4a")
    get_filename_component(wav_dir "${wav}" DIRECTORY)
    get_filename_component(out_dir "${out}" DIRECTORY)
    get_filename_component(aac_dir "${aac}" DIRECTORY)
    add_custom_command(OUTPUT "${wav}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${wav_dir}"
        COMMAND synth "${src}" "${wav}"
        DEPENDS "${src}" synth
        COMMENT "Synthesising audio/${stem}"
        VERBATIM)
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
        COMMAND "${OPUSENC}" --quiet --bitrate ${opus_rate} --comp 10 "${wav}" "${out}"
        DEPENDS "${wav}" VERBATIM)
    add_custom_command(OUTPUT "${aac}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${aac_dir}"
        COMMAND "${FFMPEG}" -nostdin -loglevel error -y -i "${wav}" -c:a aac -b:a ${aac_rate} -movflags +faststart "${aac}"
        DEPENDS "${wav}" VERBATIM)
    roomescape_add_content_outputs("${out}" "${aac}")
endforeach()

# The shipped sounds against the synthesiser's WAVs: length, loudness, loudness over time.
add_test(NAME content/compressed-sounds
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_LIST_DIR}/tests/compressed_sounds_test.py"
            "${ROOMESCAPE_CONTENT_DIR}" "${ROOMESCAPE_CONTENT_WORK_DIR}" "${ROOMESCAPE_WEB_ONLY_DIR}")
