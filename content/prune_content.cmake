# Removes from the content folders every file the content build no longer makes (a picture or a
# sound of an older build, in another format), so the folders hold only what this build ships.
# Run by the content target: cmake -DOUTPUTS=FILE -DROOTS=DIR;DIR -P prune_content.cmake
# OUTPUTS lists the files the build makes, one per line. CMake's own files in a root are kept.
file(STRINGS "${OUTPUTS}" made)
foreach(root IN LISTS ROOTS)
    if(NOT IS_DIRECTORY "${root}")
        continue()
    endif()
    file(GLOB_RECURSE present LIST_DIRECTORIES false "${root}/*")
    foreach(file IN LISTS present)
        if(file MATCHES "/CMakeFiles/|/CTestTestfile\\.cmake$|/cmake_install\\.cmake$|/Makefile$")
            continue()
        endif()
        list(FIND made "${file}" at)
        if(at EQUAL -1)
            message(STATUS "content: removing ${file}, which this build no longer makes")
            file(REMOVE "${file}")
        endif()
    endforeach()
endforeach()
