# The Windows program: its icon and version resource, and the folder that runs as it is
# (cmake --install into an empty folder gives the portable folder the ZIP and the installer
# carry).

set(DRILL_ICO ${CMAKE_CURRENT_BINARY_DIR}/pythagoras-drill.ico)
add_custom_command(
    OUTPUT ${DRILL_ICO}
    COMMAND make-icons --ico ${DRILL_ICO} 32 48 64 128 256
    DEPENDS make-icons
    COMMENT "Drawing the Windows icon"
    VERBATIM)
add_custom_target(windows-icon DEPENDS ${DRILL_ICO})
add_dependencies(pythagoras-drill windows-icon)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pythagoras-drill.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/pythagoras-drill.rc @ONLY)
target_sources(pythagoras-drill PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/pythagoras-drill.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/pythagoras-drill.rc
    TARGET_DIRECTORY pythagoras-drill PROPERTIES OBJECT_DEPENDS ${DRILL_ICO})

install(TARGETS pythagoras-drill RUNTIME DESTINATION .)

# Qt, as the program loads it: the libraries beside the program, the plugins in their folders.
foreach(module Core Gui Widgets PrintSupport)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# Qt's Japanese for its print and file dialogs, which the program loads from this folder. The
# translations are the same files on every system: Debian's qt6-translations-l10n.
set(DRILL_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
    "Where Qt's translations (qtbase_ja.qm) are")
install(FILES ${DRILL_QT_TRANSLATIONS}/qtbase_ja.qm DESTINATION translations)
# The program's own catalogue beside it, for what Qt's leaves in English.
if(DRILL_CATALOGUE)
    install(FILES ${DRILL_CATALOGUE} DESTINATION translations)
endif()

# The compiler's runtime libraries.
install(FILES ${DRILL_MINGW_RUNTIME} DESTINATION .)

# The licences: the program's own, and those of what it carries.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION .)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses RENAME LGPL-3.0.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME GPL-3.0.txt)

# The licences of the libraries that Qt builds into itself, from the Qt sources it was built from.
set(DRILL_QT_SOURCE_DIR "" CACHE PATH "The Qt sources the Windows Qt was built from")
if(DRILL_QT_SOURCE_DIR)
    set(third_party ${DRILL_QT_SOURCE_DIR}/src/3rdparty)
    foreach(entry
            freetype/LICENSE.txt:freetype.txt
            freetype/ZLIB-LICENSE.txt:freetype-zlib.txt
            harfbuzz-ng/COPYING:harfbuzz.txt
            libpng/LICENSE:libpng.txt
            zlib/LICENSE:zlib.txt
            pcre2/LICENCE:pcre2.txt
            double-conversion/LICENSE:double-conversion.txt
            md4c/LICENSE.md:md4c.txt)
        string(REPLACE ":" ";" parts ${entry})
        list(GET parts 0 source)
        list(GET parts 1 name)
        install(FILES ${third_party}/${source} DESTINATION licenses RENAME ${name})
    endforeach()
endif()
