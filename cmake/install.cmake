# Install rules and the Debian package: `cmake --install build/default --prefix P` lays the game
# out as a system's package manager would (P/games, P/share/roomescape, the desktop entry, icons,
# AppStream data, the manual page); `cpack -G DEB` in the build folder packs the same tree.

set(ROOMESCAPE_SITE_URL "https://roomescape.org/" CACHE STRING "Where the web game is hosted (AppStream links its screenshots there)")

set(packaging "${CMAKE_SOURCE_DIR}/packaging")
set(packaging_out "${CMAKE_BINARY_DIR}/packaging")
configure_file("${packaging}/roomescape.desktop.in" "${packaging_out}/${ROOMESCAPE_APP_ID}.desktop" @ONLY)
configure_file("${packaging}/roomescape.metainfo.xml.in" "${packaging_out}/${ROOMESCAPE_APP_ID}.metainfo.xml" @ONLY)
configure_file("${packaging}/roomescape.6.in" "${packaging_out}/roomescape.6" @ONLY)
configure_file("${packaging}/changelog.in" "${packaging_out}/changelog" @ONLY)

# The icon is the site's home-screen icon (the title's door), rendered at each size a theme
# holds; manual page and changelog compressed as Debian keeps them (-n: no time stamp, so the
# package is reproducible).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(icon_svg "${CMAKE_SOURCE_DIR}/src/platform/web/page/icon.svg")
set(icon_sizes 48 64 128 256 512)
set(packaging_outputs "${packaging_out}/roomescape.6.gz" "${packaging_out}/changelog.gz")
foreach(size IN LISTS icon_sizes)
    set(png "${packaging_out}/icons/${size}x${size}/${ROOMESCAPE_APP_ID}.png")
    add_custom_command(OUTPUT "${png}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${packaging_out}/icons/${size}x${size}"
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${icon_svg}"
        DEPENDS "${icon_svg}" VERBATIM)
    list(APPEND packaging_outputs "${png}")
endforeach()
foreach(page roomescape.6 changelog)
    add_custom_command(OUTPUT "${packaging_out}/${page}.gz"
        COMMAND ${GZIP} -9nkf "${packaging_out}/${page}"
        DEPENDS "${packaging_out}/${page}" VERBATIM)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${packaging_outputs})

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The game looks for its content in ../share/roomescape beside its own program first.
install(TARGETS roomescape RUNTIME DESTINATION games)
install(DIRECTORY "${ROOMESCAPE_CONTENT_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/roomescape"
    PATTERN "CMakeFiles" EXCLUDE
    PATTERN "*.cmake" EXCLUDE
    PATTERN "CTestTestfile.cmake" EXCLUDE)
install(FILES "${packaging_out}/${ROOMESCAPE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging_out}/${ROOMESCAPE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size IN LISTS icon_sizes)
    install(FILES "${packaging_out}/icons/${size}x${size}/${ROOMESCAPE_APP_ID}.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME "${ROOMESCAPE_APP_ID}.svg")
install(FILES "${packaging_out}/roomescape.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${packaging}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${packaging_out}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package: its library dependencies found by dpkg-shlibdeps; SDL_mixer and libopus
# (opened once the first frame is up, not linked) and the fonts it draws with are named, as
# nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roomescape)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The roomescape developers <maintainers@roomescape.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click escape game set in one locked room")
set(CPACK_PACKAGE_DESCRIPTION "Look at one view of a locked room at a time, walk between its walls, pick up
items into a ten-slot bar and use them on what you find. Four combination
locks, five short sequences and two endings; progress is saved from the
in-game menu. Plays in English, Japanese, Korean and Traditional Chinese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROOMESCAPE_SITE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6), libopus0, fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
