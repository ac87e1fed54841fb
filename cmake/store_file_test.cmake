# Runs the driver scripts of tests/play-store/ in order, each in a process of its own, on one
# --store file in a fresh folder: what one run saved, the next one reads.
#   cmake -DDRIVER="node;roomescape-node.js" -DSCRIPTS=dir -DWORK=dir -P store_file_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB scripts "${SCRIPTS}/*.play")
list(SORT scripts)
foreach(script IN LISTS scripts)
    execute_process(COMMAND ${DRIVER} --headless --script "${script}" --store "${WORK}/save"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${script} failed (${status}):\n${out}${err}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
