# A setting added as a new one is: a copy of settings/, dialogs/ and the resources gets one row
# in the settings table, its field and its Managed* bit in the record, and its check box in the
# options dialog's template, and nothing else. settings_row_tests shows that setting loaded,
# saved, fixed by a policy and shown in the dialog by the copy's code.
set(ROW_TREE ${CMAKE_CURRENT_BINARY_DIR}/made_up_row)

# row_read(RELATIVE VAR): a file of the sources; row_insert(VAR ANCHOR INSERTION): the
# insertion placed just before the first ANCHOR, which must be there (an edit that finds no
# place stops the configuration); row_write(RELATIVE VAR): the copy's file, written only when
# it changed.
function(row_read relative var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${relative})
  file(READ ${CMAKE_SOURCE_DIR}/${relative} text)
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
function(row_insert var anchor insertion)
  string(FIND "${${var}}" "${anchor}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "settings_row: no '${anchor}' to add the made-up setting at")
  endif()
  string(SUBSTRING "${${var}}" 0 ${at} before)
  string(SUBSTRING "${${var}}" ${at} -1 after)
  set(${var} "${before}${insertion}${after}" PARENT_SCOPE)
endfunction()
function(row_write relative var)
  file(WRITE ${ROW_TREE}/staging/${relative} "${${var}}")
  configure_file(${ROW_TREE}/staging/${relative} ${ROW_TREE}/${relative} COPYONLY)
endfunction()

file(GLOB row_sources RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/settings/*.cpp ${CMAKE_SOURCE_DIR}/settings/*.h
     ${CMAKE_SOURCE_DIR}/dialogs/*.cpp ${CMAKE_SOURCE_DIR}/dialogs/*.h)
list(REMOVE_ITEM row_sources settings/settings.h settings/setting_values.h settings/setting_values.cpp)
foreach(relative ${row_sources})
  row_read(${relative} text)
  row_write(${relative} text)
endforeach()

# The edits of a new setting, "madeUp": a number shown by a check box. Its field and its bit:
row_read(settings/settings.h text)
row_insert(text "// User choices plus the install folder" "enum { ManagedMadeUp = 1 << 30 };\n\n")
row_insert(text "    DWORD managed;" "    DWORD madeUp;\n")
row_write(settings/settings.h text)
# the table's count and its row:
row_read(settings/setting_values.h text)
string(REGEX MATCH "SettingValueCount = ([0-9]+)" count "${text}")
if(NOT count)
  message(FATAL_ERROR "settings_row: no SettingValueCount in settings/setting_values.h")
endif()
math(EXPR new_count "${CMAKE_MATCH_1} + 1")
string(REPLACE "${count}" "SettingValueCount = ${new_count}" text "${text}")
row_write(settings/setting_values.h text)
row_read(settings/setting_values.cpp text)
row_insert(text "    {L\"fileDial\""
  "    {L\"madeUp\", REG_DWORD, 0, 1, ManagedMadeUp, offsetof(Settings, madeUp), NULL, 0,\n     ShowDateFromStoredValue, NULL, CHECK(IDC_MADE_UP, 1, 0)},\n")
row_write(settings/setting_values.cpp text)
# its control:
row_read(resources/resource.h text)
row_insert(text "// Menu commands" "#define IDC_MADE_UP 1099\n\n")
row_write(resources/resource.h text)
row_read(resources/tickabee.rc text)
row_insert(text "    // In the layout's order, which is the tab order"
  "    CONTROL \"Made &up\", IDC_MADE_UP, \"BUTTON\", BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 7, 310, 80, 10\n")
row_write(resources/tickabee.rc text)

# The copy's libraries and resources, built from the copy's files first.
file(GLOB row_settings_sources ${ROW_TREE}/settings/*.cpp)
file(GLOB row_dialogs_sources ${ROW_TREE}/dialogs/*.cpp)
add_library(made_up_settings STATIC ${row_settings_sources})
target_include_directories(made_up_settings BEFORE PUBLIC ${ROW_TREE})
target_link_libraries(made_up_settings PUBLIC tickabee_render shell32 advapi32 ole32 uuid)
add_library(made_up_dialogs STATIC ${row_dialogs_sources})
target_link_libraries(made_up_dialogs PUBLIC made_up_settings tickabee_render comdlg32 comctl32 shell32 advapi32
                      ole32 uuid)
add_library(made_up_resources OBJECT ${ROW_TREE}/resources/tickabee.rc)
target_include_directories(made_up_resources PRIVATE ${ROW_TREE}/resources ${GENERATED_DIR}
                           ${CMAKE_SOURCE_DIR}/resources ${ART_DIR} ${TYPEFACE_DIR})
add_dependencies(made_up_resources art)

# The copy's libraries come before test_support's: their settings are the ones linked.
add_executable(settings_row_tests settings_row_tests.cpp $<TARGET_OBJECTS:made_up_resources>)
target_link_libraries(settings_row_tests PRIVATE made_up_dialogs made_up_settings test_support gtest_main)
add_test(NAME settings_row_tests COMMAND settings_row_tests --gtest_color=no)
set_tests_properties(settings_row_tests PROPERTIES TIMEOUT 120 RESOURCE_LOCK registry)
