# Installing Quillfen as a desktop program.
#
# `cmake --install BUILD [--prefix DIR]` puts the program in bin/ and under
# share/: the desktop entry, the icons (PNGs drawn from the scalable SVG at
# build time), the AppStream metadata, the account file's MIME type, the
# manual page and the documents. The Debian package (debian/, built with
# dpkg-buildpackage) installs through these same rules. Every file is named
# by one application id, and every version by the one given to project(),
# which debian/changelog's latest entry must match.
#
# Needs at build time: rsvg-convert (librsvg2-bin) and gzip.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(QF_APP_ID org.quillfen.Quillfen)
set(QF_MIME_TYPE application/x-quillfen-account)
# The release of project()'s version (its entry in debian/changelog).
set(QF_RELEASE_DATE 2026-12-22)
set(QF_HOMEPAGE_URL "https://quillfen.org/" CACHE STRING "The project's home page, for the metadata")
set(QF_SCREENSHOT_URL "https://quillfen.org/docs" CACHE STRING "Where the screenshots of docs/ are published")

# The program prints the version and names its desktop entry from here too.
set_property(SOURCE app/command_line.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QF_VERSION="${PROJECT_VERSION}" QF_APP_ID="${QF_APP_ID}")

find_program(QF_RSVG_CONVERT rsvg-convert)
find_program(QF_GZIP gzip)
if(NOT QF_RSVG_CONVERT OR NOT QF_GZIP)
  message(FATAL_ERROR "The icons and the manual page need rsvg-convert (Debian: librsvg2-bin) and gzip; "
                      "bash tools/setup.sh installs them.")
endif()

set(QF_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(QF_STAGE ${CMAKE_BINARY_DIR}/packaging)
set(QF_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/icons/quillfen.svg)
set(QF_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QF_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(QF_DOCS ${CMAKE_INSTALL_DATADIR}/doc/quillfen)

# Texts that carry the version, the date or the id.
configure_file(${QF_PACKAGING}/${QF_APP_ID}.metainfo.xml.in ${QF_STAGE}/${QF_APP_ID}.metainfo.xml @ONLY)
# Manual pages of section 1, each from packaging/NAME.1.in.
set(QF_MAN_PAGES quillfen.1)
# The command-line companion (quillfen-cli): list(APPEND QF_MAN_PAGES quillfen-cli.1) here.
foreach(page ${QF_MAN_PAGES})
  configure_file(${QF_PACKAGING}/${page}.in ${QF_STAGE}/${page} @ONLY)
endforeach()
# The changelog is Debian's, whose latest entry names the version.
set(QF_DEBIAN ${CMAKE_SOURCE_DIR}/debian)
file(STRINGS ${QF_DEBIAN}/changelog QF_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT QF_CHANGELOG_TOP MATCHES "^quillfen \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins with \"${QF_CHANGELOG_TOP}\", not version ${PROJECT_VERSION}: "
                      "add the release's entry (dch -v ${PROJECT_VERSION})")
endif()
configure_file(${QF_DEBIAN}/changelog ${QF_STAGE}/changelog COPYONLY)

# The icon at each size, and the manual page and changelog compressed as
# Debian keeps them (gzip -n: the same bytes on every build).
set(QF_STAGED_FILES)
foreach(size ${QF_ICON_SIZES})
  set(png ${QF_STAGE}/icons/${size}/${QF_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QF_STAGE}/icons/${size}
    COMMAND ${QF_RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${QF_ICON_SVG}
    DEPENDS ${QF_ICON_SVG}
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND QF_STAGED_FILES ${png})
endforeach()
foreach(text ${QF_MAN_PAGES} changelog)
  add_custom_command(OUTPUT ${QF_STAGE}/${text}.gz
    COMMAND ${QF_GZIP} -9nkf ${QF_STAGE}/${text}
    DEPENDS ${QF_STAGE}/${text} VERBATIM)
  list(APPEND QF_STAGED_FILES ${QF_STAGE}/${text}.gz)
endforeach()
add_custom_target(quillfen_install_files ALL DEPENDS ${QF_STAGED_FILES})

# The programs and their manual pages.
install(TARGETS quillfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command-line companion: install(TARGETS quillfen-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}) here.
foreach(page ${QF_MAN_PAGES})
  install(FILES ${QF_STAGE}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The desktop: menu entry, metadata, the account file's type, the icon for
# the program and for its account files.
install(FILES ${QF_PACKAGING}/${QF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QF_STAGE}/${QF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QF_PACKAGING}/${QF_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
string(REPLACE "/" "-" QF_MIME_ICON ${QF_MIME_TYPE})
foreach(size ${QF_ICON_SIZES})
  set(png ${QF_STAGE}/icons/${size}/${QF_APP_ID}.png)
  install(FILES ${png} DESTINATION ${QF_ICONS}/${size}x${size}/apps)
  install(FILES ${png} DESTINATION ${QF_ICONS}/${size}x${size}/mimetypes RENAME ${QF_MIME_ICON}.png)
endforeach()
install(FILES ${QF_ICON_SVG} DESTINATION ${QF_ICONS}/scalable/apps RENAME ${QF_APP_ID}.svg)
install(FILES ${QF_ICON_SVG} DESTINATION ${QF_ICONS}/scalable/mimetypes RENAME ${QF_MIME_ICON}.svg)

# Documents.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${QF_DEBIAN}/copyright
              ${QF_STAGE}/changelog.gz
        DESTINATION ${QF_DOCS})

# Installed straight into a prefix (a package is staged through DESTDIR
# instead), the prefix's desktop caches are refreshed with the tools that
# are there, so that the menu and the file manager know Quillfen at once.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(share "${CMAKE_INSTALL_PREFIX}/share")
    find_program(QF_UPDATE_MIME update-mime-database)
    find_program(QF_UPDATE_DESKTOP update-desktop-database)
    find_program(QF_UPDATE_ICONS gtk-update-icon-cache)
    if(QF_UPDATE_MIME)
      execute_process(COMMAND ${QF_UPDATE_MIME} "${share}/mime")
    endif()
    if(QF_UPDATE_DESKTOP)
      execute_process(COMMAND ${QF_UPDATE_DESKTOP} -q "${share}/applications")
    endif()
    if(QF_UPDATE_ICONS)
      execute_process(COMMAND ${QF_UPDATE_ICONS} -q -t -f "${share}/icons/hicolor")
    endif()
  endif()
]])
