# The application manifest and the pictures in the built programs, and the installer in
# the test prefix.
tickabee_test(manifest_tests RESOURCES SOURCES manifest_tests.cpp)
add_dependencies(manifest_tests tickabee tickabee-render)
tickabee_test(resources_tests SOURCES resources_tests.cpp)
add_dependencies(resources_tests tickabee)

# The PE headers of the savers the installers carry (the 64-bit one when the build has it).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_test(NAME installer_saver_header
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/installer_saver_header.sh $<TARGET_FILE:tickabee> "${TICKABEE_SCR64}")
endif()

# The installer is made in the 32-bit build only (installer/CMakeLists.txt).
if(TARGET installer AND TARGET dialogs_window_tool)
  add_executable(installed_saver_probe installed_saver_probe.cpp)
  target_link_libraries(installed_saver_probe PRIVATE test_support)
  add_dependencies(installed_saver_probe installer)
  # A shell script that runs wine itself; it changes the prefix's registry and files.
  add_test(NAME installer_tests
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/installer_tests.sh ${CMAKE_BINARY_DIR} ${TICKABEE_WINEPREFIX}
            $<TARGET_FILE:installed_saver_probe> $<TARGET_FILE:dialogs_window_tool> ${TRANSLATION_LOCALES_DIR})
  set_tests_properties(installer_tests PROPERTIES TIMEOUT 600 RESOURCE_LOCK registry
    FIXTURES_REQUIRED translation_locales)

  # The setup's pages in German, Japanese and (for a language it does not speak) English.
  add_test(NAME installer_language_tests
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/installer_language_tests.sh ${CMAKE_BINARY_DIR} ${TICKABEE_WINEPREFIX}
            $<TARGET_FILE:dialogs_window_tool> ${TRANSLATION_LOCALES_DIR})
  set_tests_properties(installer_language_tests PROPERTIES TIMEOUT 300 RESOURCE_LOCK registry
    FIXTURES_REQUIRED translation_locales)
endif()

# Tickabee.msi under Wine's msiexec, in a fresh prefix of its own (installer/msi.cmake).
if(TARGET msi AND TARGET installed_saver_probe AND TARGET dialogs_window_tool)
  add_dependencies(installed_saver_probe msi)
  add_test(NAME msi_tests
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/msi_tests.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/msi-prefix
            $<TARGET_FILE:installed_saver_probe> $<TARGET_FILE:dialogs_window_tool> ${PROJECT_VERSION}
            "${TICKABEE_SCR64}")
  set_tests_properties(msi_tests PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77)
endif()

# The two packages on one computer and the setup's uninstaller while Tickabee runs, each case
# in a fresh prefix of its own (copies of one made per run) on a private Xvfb, side by side.
if(TARGET installer AND TARGET msi AND TARGET dialogs_window_tool)
  add_test(NAME installer_pairs_tests
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/installer_pairs_tests.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/installer-pairs $<TARGET_FILE:dialogs_window_tool> ${TRANSLATION_LOCALES_DIR})
  set_tests_properties(installer_pairs_tests PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED translation_locales)
endif()

# Two builds of Tickabee.msi from the same files are the same, byte for byte (no Wine needed).
if(TARGET msi)
  add_test(NAME msi_reproducible
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/msi_reproducible.sh ${CMAKE_CURRENT_BINARY_DIR}/msi-reproducible
            ${PROJECT_VERSION} ${TICKABEE_PICTURES_DIR} ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}/installer/build_msi.cmake
            -DWIXL=${WIXL_EXECUTABLE} -DMSIINFO=${MSIINFO_EXECUTABLE} -DMSIBUILD=${MSIBUILD_EXECUTABLE}
            -DSET_SUMMARY=${CMAKE_SOURCE_DIR}/installer/set-msi-summary -DWXS=${CMAKE_SOURCE_DIR}/installer/tickabee.wxs
            -DSAVER=$<TARGET_FILE:tickabee> -DICON=${ART_DIR}/tickabee.ico
            -DFONT_LICENSE=${TYPEFACE_DIR}/FONT-LICENSE.txt
            -DACTIONS=$<TARGET_FILE:tickabee_msi_actions> -DSOURCE_DIR=${CMAKE_SOURCE_DIR})
endif()

# What both installers check before they write, and the restart's deletions they cancel.
tickabee_test(install_checks_tests PURE SOURCES install_checks_tests.cpp LIBS tickabee_install_checks)
