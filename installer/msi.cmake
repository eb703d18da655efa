# Tickabee.msi (included by installer/CMakeLists.txt): the per-machine Windows Installer package
# for 64-bit Windows, made with wixl from installer/tickabee.wxs. Its version is the project's.
find_program(WIXL_EXECUTABLE wixl)
find_program(MSIINFO_EXECUTABLE msiinfo)
find_program(MSIBUILD_EXECUTABLE msibuild)
if(NOT WIXL_EXECUTABLE OR NOT MSIINFO_EXECUTABLE OR NOT MSIBUILD_EXECUTABLE)
  message(STATUS "wixl or msitools not found: Tickabee.msi is not built (scripts/install-deps installs them)")
  return()
endif()
# installer/set-msi-summary, which dates the package and gives it its package code, is a
# script for Debian's Python 3 with its olefile module.
execute_process(COMMAND /usr/bin/python3 -c "import olefile" RESULT_VARIABLE olefile_missing
                OUTPUT_QUIET ERROR_QUIET)
if(olefile_missing)
  message(STATUS "Python 3's olefile not found: Tickabee.msi is not built (scripts/install-deps installs python3-olefile)")
  return()
endif()

# The package's custom actions (installer/msi_actions.cpp), packed into it. Windows Installer
# finds them by their plain names: no stdcall decoration.
add_library(tickabee_msi_actions SHARED msi_actions.cpp)
# "-lmsi": the package's target is called msi too.
target_link_libraries(tickabee_msi_actions PRIVATE tickabee_install_checks -lmsi shlwapi)
target_link_options(tickabee_msi_actions PRIVATE -Wl,--kill-at)
set_target_properties(tickabee_msi_actions PROPERTIES PREFIX "" OUTPUT_NAME tickabee-msi-actions
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(TICKABEE_MSI ${CMAKE_BINARY_DIR}/Tickabee.msi)
set(build_msi ${CMAKE_COMMAND}
  -DWIXL=${WIXL_EXECUTABLE}
  -DMSIINFO=${MSIINFO_EXECUTABLE}
  -DMSIBUILD=${MSIBUILD_EXECUTABLE}
  -DSET_SUMMARY=${CMAKE_CURRENT_SOURCE_DIR}/set-msi-summary
  -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
  -DACTIONS=$<TARGET_FILE:tickabee_msi_actions>
  -DWXS=${CMAKE_CURRENT_SOURCE_DIR}/tickabee.wxs
  -DICON=${ART_DIR}/tickabee.ico
  -DFONT_LICENSE=${TYPEFACE_DIR}/FONT-LICENSE.txt
  -DMAKE_PICTURES=${CMAKE_SOURCE_DIR}/pictures/make-pictures)
set(commands COMMAND ${build_msi} -DSAVER=${TICKABEE_SCR64} -DPICTURES_DIR=${TICKABEE_PICTURES_DIR}
                     -DVERSION=${PROJECT_VERSION} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/msi -DOUT=${TICKABEE_MSI}
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/build_msi.cmake)
set(byproducts ${TICKABEE_MSI})

if(TICKABEE_TESTS)
  # For the upgrade test: an older version whose files differ from the current one's, with the
  # 32-bit build in place of the saver and a picture the current version no longer has.
  if(PROJECT_VERSION_MINOR GREATER 0)
    math(EXPR minor "${PROJECT_VERSION_MINOR} - 1")
    set(old_version ${PROJECT_VERSION_MAJOR}.${minor})
  else()
    math(EXPR major "${PROJECT_VERSION_MAJOR} - 1")
    set(old_version ${major}.9)
  endif()
  set(old_work ${CMAKE_CURRENT_BINARY_DIR}/msi-old)
  list(APPEND commands
    COMMAND ${CMAKE_COMMAND} -E make_directory "${old_work}/pictures/Wall paper" "${old_work}/pictures/Image"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${TICKABEE_PICTURES_DIR}/Wall paper/31.bmp"
                                                  "${old_work}/pictures/Wall paper/retired.bmp"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${TICKABEE_PICTURES_DIR}/Image/01.bmp"
                                                  "${old_work}/pictures/Image/01.bmp"
    COMMAND ${build_msi} -DSAVER=$<TARGET_FILE:tickabee> -DPICTURES_DIR=${old_work}/pictures
                         -DVERSION=${old_version} -DWORK=${old_work} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/Tickabee-old.msi
                         -P ${CMAKE_CURRENT_SOURCE_DIR}/build_msi.cmake)
  list(APPEND byproducts ${CMAKE_CURRENT_BINARY_DIR}/Tickabee-old.msi)
  # For the same-version test: another build of this version, with those same different files.
  list(APPEND commands
    COMMAND ${build_msi} -DSAVER=$<TARGET_FILE:tickabee> -DPICTURES_DIR=${old_work}/pictures
                         -DVERSION=${PROJECT_VERSION} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/msi-rebuild
                         -DOUT=${CMAKE_CURRENT_BINARY_DIR}/Tickabee-rebuild.msi
                         -P ${CMAKE_CURRENT_SOURCE_DIR}/build_msi.cmake)
  list(APPEND byproducts ${CMAKE_CURRENT_BINARY_DIR}/Tickabee-rebuild.msi)
endif()

# Always run: the script itself decides whether wixl has anything to do.
add_custom_target(msi ALL ${commands}
  BYPRODUCTS ${byproducts}
  COMMENT "Installer: Tickabee.msi"
  VERBATIM)
add_dependencies(msi tickabee tickabee_msi_actions art pictures)

# The arguments that make Tickabee.msi, one a line, with the script last: scripts/release makes
# a signed release's package with them, from the signed 64-bit saver.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/msi.args
  CONTENT "$<JOIN:${build_msi};-DSAVER=${TICKABEE_SCR64};-DPICTURES_DIR=${TICKABEE_PICTURES_DIR};-DVERSION=${PROJECT_VERSION};-DWORK=${CMAKE_CURRENT_BINARY_DIR}/msi;-DOUT=${TICKABEE_MSI},\n>\n-P\n${CMAKE_CURRENT_SOURCE_DIR}/build_msi.cmake\n")
