# The administrative template (installer/policy): its structure as Group Policy's editors read
# it (xmllint, once: the files are the same for both builds).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_test(NAME policy_template_structure
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/policy_template_structure.sh ${CMAKE_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/policy-template)
endif()
