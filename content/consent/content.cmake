# The consent screen's country list: the two-letter codes come from Debian's iso-codes, the
# flags from iso-flags-png-320x240, the display names from the game's own country_names.json.
# The build writes consent/countries.tsv ("CODE<TAB>NAME", in code order) and
# consent/flags/<code>.webp into the content folder, and stops if the three disagree.
find_program(CWEBP cwebp REQUIRED)
find_file(ISO_3166_JSON iso_3166-1.json PATHS /usr/share/iso-codes/json NO_DEFAULT_PATH REQUIRED)
find_path(ISO_FLAGS_DIR ad.png PATHS /usr/share/iso-flags-png-320x240 NO_DEFAULT_PATH REQUIRED)

file(READ "${ISO_3166_JSON}" iso_text)
string(JSON iso_count LENGTH "${iso_text}" "3166-1")
set(country_outputs "${ROOMESCAPE_CONTENT_DIR}/consent/countries.tsv")
math(EXPR iso_last "${iso_count} - 1")
foreach(i RANGE ${iso_last})
    string(JSON code GET "${iso_text}" "3166-1" ${i} alpha_2)
    string(TOLOWER "${code}" lower)
    list(APPEND country_outputs "${ROOMESCAPE_CONTENT_DIR}/consent/flags/${lower}.webp")
endforeach()

add_custom_command(OUTPUT ${country_outputs}
    COMMAND ${CMAKE_COMMAND}
        "-DISO_JSON=${ISO_3166_JSON}"
        "-DFLAGS_DIR=${ISO_FLAGS_DIR}"
        "-DNAMES_JSON=${CMAKE_CURRENT_LIST_DIR}/country_names.json"
        "-DCWEBP=${CWEBP}"
        "-DOUT_DIR=${ROOMESCAPE_CONTENT_DIR}/consent"
        -P "${CMAKE_CURRENT_LIST_DIR}/build_countries.cmake"
    DEPENDS "${ISO_3166_JSON}" "${CMAKE_CURRENT_LIST_DIR}/country_names.json" "${CMAKE_CURRENT_LIST_DIR}/build_countries.cmake"
    COMMENT "Country list and flags"
    VERBATIM)
roomescape_add_content_outputs(${country_outputs})
