# `cmake --install BUILD [--prefix DIR]`: the game where a Linux desktop looks for it. The program
# in bin/, its resources in share/velkoro/ (the program finds them there from its own place, so
# the installed tree works wherever it is put, without the build folder), the desktop entry, the
# icons in the sizes the build drew, and the AppStream metadata that software centres read.
include(GNUInstallDirs)
set(velkoro_app_id com.velkoro.wordblocks)
install(TARGETS velkoro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VELKORO_RES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkoro)
install(DIRECTORY ${VELKORO_RES_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${velkoro_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${velkoro_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Where the installed program looks for its resources, from the folder it is in.
file(RELATIVE_PATH velkoro_installed_res ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/velkoro)
target_compile_definitions(velkoro PRIVATE VELKORO_INSTALLED_RES="${velkoro_installed_res}")
