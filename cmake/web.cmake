# The web build (emscripten): the engine and the game as wasm, the browser back end with its
# page, and the headless driver for node, which runs the play scripts exactly as the desktop
# driver does. Content is the desktop build's content folder (ROOMESCAPE_WEB_CONTENT), which
# the site copies.

set(ROOMESCAPE_WEB_CONTENT "${CMAKE_SOURCE_DIR}/build/default/content" CACHE PATH "content folder the web build ships")
set(ROOMESCAPE_WEB_ONLY_CONTENT "${CMAKE_SOURCE_DIR}/build/default/content-web" CACHE PATH "what only the site ships (SVG art, AAC sounds)")
set(ROOMESCAPE_CONTENT_DIR "${ROOMESCAPE_WEB_CONTENT}")

# nlohmann-json is header-only: only its own folder joins the include path, never the host's
# /usr/include (its C library headers are not emscripten's).
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${NLOHMANN_JSON_DIR}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/third_party")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/third_party")

# Native wasm exceptions: smaller and faster than the JS ones; every browser that has WebGL2
# on a phone has them. Smallest code, optimised across files at the link: the module is what a
# phone downloads before the first frame.
target_compile_options(re_options INTERFACE -fwasm-exceptions -flto)
target_link_options(re_options INTERFACE -fwasm-exceptions -flto)
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")

# The engine, the game, the headless back end, the house ads and the runner, as every build
# has them.
set(ROOMESCAPE_CORE_ONLY ON)
add_subdirectory(src)

set(src "${CMAKE_SOURCE_DIR}/src")
macro(web_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC "${src}")
    target_link_libraries(${name} PUBLIC re_options)
endmacro()

# The headless app without its desktop half: options, the headless host, the driver; its save
# in memory, or in the text file --store names (there is no SQLite here).
foreach(f options open_store clip_names headless_host driver driver_checks driver_keys soak svg_snapshot run content_search)
    list(APPEND app_core_sources "${src}/app/${f}.cpp")
endforeach()
web_library(re_app_core ${app_core_sources} "${src}/app/web/no_desktop.cpp"
            "${src}/platform/store/memory_store.cpp" "${src}/platform/web/text_file_store.cpp"
            "${src}/platform/web/node_store.cpp")
target_link_libraries(re_app_core PUBLIC re_runner re_headless)
target_compile_definitions(re_app_core PRIVATE ROOMESCAPE_CONTENT_DIR="${ROOMESCAPE_CONTENT_DIR}")

# The driver under node reads the real file system (scripts, content, --content folders).
add_executable(roomescape-node "${src}/app/web/node_main.cpp")
target_link_libraries(roomescape-node PRIVATE re_app_core)
target_link_options(roomescape-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0)  # node reads the module from disk, never fetches it
set_target_properties(roomescape-node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

if(EXISTS "${src}/platform/web/CMakeLists.txt")
    add_subdirectory("${src}/platform/web" platform/web)
endif()

# The play scripts against the wasm driver, under node.
enable_testing()
include("${CMAKE_SOURCE_DIR}/cmake/play_tests.cmake")
find_program(NODE_EXECUTABLE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
roomescape_play_tests(web-play "${NODE_EXECUTABLE}" "$<TARGET_FILE:roomescape-node>")
add_test(NAME web-play-store COMMAND ${CMAKE_COMMAND} "-DDRIVER=${NODE_EXECUTABLE};$<TARGET_FILE:roomescape-node>"
         "-DSCRIPTS=${CMAKE_SOURCE_DIR}/tests/play-store" "-DWORK=${CMAKE_BINARY_DIR}/play-store.out"
         -P "${CMAKE_SOURCE_DIR}/cmake/store_file_test.cmake")

# The site in each engine the game supports (tests/web/harness/), phone-sized; the cases are
# tests/web/cases/. Its npm packages are in build/web/node (./scripts/web build installs them from
# tests/web/package-lock.json).
foreach(engine chromium webkit firefox)
    add_test(NAME web-engine-${engine} COMMAND "${NODE_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/web/engines_test.js" ${engine} "${CMAKE_BINARY_DIR}/site")
    set_tests_properties(web-engine-${engine} PROPERTIES ENVIRONMENT "NODE_PATH=${CMAKE_BINARY_DIR}/node/node_modules" TIMEOUT 900
                         RUN_SERIAL TRUE)
endforeach()

# The benchmarks' bare page: a minimal wasm module that draws one picture (the splash's logo).
set(bare_site "${CMAKE_BINARY_DIR}/bare-site")
add_executable(bare-web "${CMAKE_SOURCE_DIR}/bench/web/bare/bare.c")
target_link_options(bare-web PRIVATE -sENVIRONMENT=web -Oz)
set_target_properties(bare-web PROPERTIES OUTPUT_NAME bare SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${bare_site}")
add_custom_command(TARGET bare-web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/bench/web/bare/index.html" "${bare_site}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${ROOMESCAPE_WEB_CONTENT}/art/splash/logo.webp" "${bare_site}/picture.webp"
    COMMAND brotli --force --best "${bare_site}/bare.js" "${bare_site}/bare.wasm" "${bare_site}/index.html"
    VERBATIM)
