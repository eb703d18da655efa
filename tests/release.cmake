# What a release carries: the one version in every shipped file, the saver's name, and the
# README's pictures in docs/ as this build draws them.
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
