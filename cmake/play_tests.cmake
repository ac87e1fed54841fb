# Every driver script under tests/play/ is a test of its own, for each build that runs the
# driver: roomescape_play_tests(PREFIX COMMAND...) adds "PREFIX/NAME.play" running
# COMMAND --headless --script FILE plus the script's own arguments.
function(roomescape_play_tests prefix)
    set(dir "${CMAKE_SOURCE_DIR}/tests/play")
    file(GLOB_RECURSE play_scripts CONFIGURE_DEPENDS "${dir}/*.play")
    foreach(script IN LISTS play_scripts)
        file(RELATIVE_PATH rel "${dir}" "${script}")
        # A script may name extra arguments on a line "# args: ..."; @data@ is tests/data.
        file(STRINGS "${script}" script_args REGEX "^# args: " LIMIT_COUNT 1)
        set(extra_args "")
        if(script_args)
            string(REGEX REPLACE "^# args: " "" script_args "${script_args}")
            string(REPLACE "@data@" "${CMAKE_SOURCE_DIR}/tests/data" script_args "${script_args}")
            separate_arguments(extra_args UNIX_COMMAND "${script_args}")
        endif()
        add_test(NAME "${prefix}/${rel}" COMMAND ${ARGN} --headless --script "${script}" ${extra_args})
    endforeach()
endfunction()
