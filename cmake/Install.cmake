# cmake --install build --prefix PREFIX lays the game out as a desktop game:
#   PREFIX/bin/farshot                                   the executable
#   PREFIX/share/farshot/                                the content (scenes.json, Scenes/, Resources/...),
#                                                        found by the executable relative to itself
#   PREFIX/share/applications/farshot.desktop            the menu entry
#   PREFIX/share/icons/hicolor/256x256/apps/farshot.png  the icon, a view through the scope that the game's
#                                                        own renderer draws at install time
include(GNUInstallDirs)
install(TARGETS farshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION ${CMAKE_INSTALL_DATADIR}/farshot)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/farshot.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the game runs offscreen at 256x256, presses to raise the scope and takes a screenshot.
install(CODE "
  set(icon_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps\")
  file(MAKE_DIRECTORY \"\${icon_dir}\")
  set(work \"${CMAKE_BINARY_DIR}/icon-render\")
  file(REMOVE_RECURSE \"\${work}\")
  file(MAKE_DIRECTORY \"\${work}\")
  file(WRITE \"\${work}/icon.txt\" \"at 2 press 128 128\\nat 2.2 move 129 129\\nat 3 screenshot \${icon_dir}/farshot.png\\nat 3.2 quit\\n\")
  message(STATUS \"Rendering: \${icon_dir}/farshot.png\")
  execute_process(
    COMMAND \${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
            \"$<TARGET_FILE:farshot>\" --headless --size 256x256 --content-dir \"${CMAKE_SOURCE_DIR}/content\"
            --data-dir \"\${work}/data\" --script \"\${work}/icon.txt\"
    RESULT_VARIABLE rendered OUTPUT_QUIET)
  if(NOT rendered EQUAL 0 OR NOT EXISTS \"\${icon_dir}/farshot.png\")
    message(FATAL_ERROR \"the icon could not be rendered (status \${rendered})\")
  endif()
  file(REMOVE_RECURSE \"\${work}\")
")
