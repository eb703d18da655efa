# The administrative template (installer/policy): its structure as Group Policy's editors read
# it (xmllint, once: the files are the same for both builds), and, in both builds with each
# platform's XmlLite, its policies against the values the settings are read from.
tickabee_test(policy_template_tests PURE SOURCES policy_template_tests.cpp LIBS tickabee_settings shlwapi)
target_compile_definitions(policy_template_tests PRIVATE TEST_POLICY_DIR=L"${SOURCE_DIR_WINDOWS}\\\\installer\\\\policy")

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_test(NAME policy_template_structure
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/policy_template_structure.sh ${CMAKE_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/policy-template)
endif()
