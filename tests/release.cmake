# What a release carries: the one version in every shipped file, the saver's name, the
# README's pictures in docs/ as this build draws them, and its pages' links.
tickabee_test(version_tests SOURCES version_tests.cpp LIBS version)
target_include_directories(version_tests PRIVATE ${GENERATED_DIR})
add_dependencies(version_tests tickabee)
if(TARGET installer)
  add_dependencies(version_tests installer)
  target_compile_definitions(version_tests PRIVATE TEST_HAS_INSTALLER)
endif()

tickabee_test(saver_name_tests SOURCES saver_name_tests.cpp)
add_dependencies(saver_name_tests tickabee)

if(TARGET tickabee-render)
  # A shell script that runs wine itself; it sets the install path and the user's settings.
  add_test(NAME docs_pictures
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/docs_pictures.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            ${TICKABEE_WINEPREFIX})
  set_tests_properties(docs_pictures PROPERTIES TIMEOUT 300 RESOURCE_LOCK registry)
endif()

# The README's and docs/'s links name files and headings that are there, and the check
# refuses a broken one.
add_test(NAME docs_links COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/docs_links.sh ${CMAKE_SOURCE_DIR})
add_test(NAME docs_links_tests COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/docs_links_tests.sh)

# The release's packages made from this build by scripts/lib/release.sh, signed with a
# throwaway certificate and installed in a fresh prefix of their own; and scripts/release
# itself in a throwaway copy of the repository whose build is stood in for (the installers
# are made in the 32-bit build only, from both builds' savers).
if(TARGET installer AND TARGET msi AND TARGET dialogs_window_tool)
  get_filename_component(release_build64 "${TICKABEE_SCR64}" DIRECTORY)
  add_test(NAME release_packages
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/release_packages_tests.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            "${release_build64}" ${CMAKE_BINARY_DIR}/release-prefix $<TARGET_FILE:dialogs_window_tool> ${PROJECT_VERSION})
  set_tests_properties(release_packages PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77)
  add_test(NAME release_script
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/release_script_tests.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            "${release_build64}" ${PROJECT_VERSION})
  set_tests_properties(release_script PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
