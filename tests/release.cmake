# What a release carries: the one version in every shipped file.
tickabee_test(version_tests SOURCES version_tests.cpp LIBS version)
target_include_directories(version_tests PRIVATE ${GENERATED_DIR})
add_dependencies(version_tests tickabee)
if(TARGET installer)
  add_dependencies(version_tests installer)
  target_compile_definitions(version_tests PRIVATE TEST_HAS_INSTALLER)
endif()
