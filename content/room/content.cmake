# The room scene is generated from its compact description at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(room_description "${CMAKE_CURRENT_LIST_DIR}/room.json")
set(room_scene "${ROOMESCAPE_CONTENT_DIR}/scenes/room1.json")
set(room_generator "${CMAKE_SOURCE_DIR}/tools/roomgen/roomgen.py")
set(room_hints "${CMAKE_CURRENT_LIST_DIR}/hints.json")
set(room_things "${CMAKE_CURRENT_LIST_DIR}/things.json")
set(room_names "${CMAKE_CURRENT_LIST_DIR}/names.json")
file(GLOB_RECURSE room_art CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/art/room/*.svg")
file(GLOB_RECURSE room_parts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/scenes/parts/*.json")
add_custom_command(OUTPUT "${room_scene}"
    COMMAND "${Python3_EXECUTABLE}" "${room_generator}" "${room_description}" "${room_scene}"
            --art-dir "${CMAKE_SOURCE_DIR}/content/art/room" --scenes-dir "${CMAKE_SOURCE_DIR}/content/scenes"
            --hints "${room_hints}" --things "${room_things}" --names "${room_names}"
    DEPENDS "${room_description}" "${room_hints}" "${room_things}" "${room_names}" "${room_generator}"
            "${CMAKE_SOURCE_DIR}/tools/roomgen/hint_names.py" ${room_art} ${room_parts}
    COMMENT "Generating the room scene"
    VERBATIM)
roomescape_add_content_outputs("${room_scene}")

# The description itself, for the tools that check the room (the solver reads the locks' clues).
set(room_description_out "${ROOMESCAPE_CONTENT_DIR}/room/room.json")
add_custom_command(OUTPUT "${room_description_out}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${room_description}" "${room_description_out}"
    DEPENDS "${room_description}" VERBATIM)
roomescape_add_content_outputs("${room_description_out}")
