# The saver's texts and dialogs in every language: the resources of tickabee.scr compared
# language by language, the choice of the language, and that choice under each language's
# locale (Wine takes the UI language from the process's LC_ALL; the locales are compiled
# into the build tree, tests/make-locales).
tickabee_test(translations_tests RESOURCES SOURCES translations_tests.cpp dialog_templates.cpp LIBS tickabee_dialogs)
add_dependencies(translations_tests tickabee)
# The options dialog and the about box opened in this process, in every language.
tickabee_test(translations_dialog_tests REGISTRY RESOURCES TIMEOUT 300
  SOURCES translations_dialog_tests.cpp dialog_templates.cpp ${DIALOGS_SUPPORT} LIBS dialog_driver tickabee_dialogs)
target_compile_definitions(translations_dialog_tests PRIVATE TEST_VERSION=L"${PROJECT_VERSION}")
tickabee_unmanaged_windows(translations_dialog_tests)

# locale and the UI language Wine gives it, in hex: the nine languages, and three the saver
# shows in a language of the same family or in English.
set(translation_locales
  en_US.UTF-8:0409 de_DE.UTF-8:0407 fr_FR.UTF-8:040c es_ES.UTF-8:0c0a it_IT.UTF-8:0410 nl_NL.UTF-8:0413
  pt_BR.UTF-8:0416 pl_PL.UTF-8:0415 ja_JP.UTF-8:0411 fr_CA.UTF-8:0c0c pt_PT.UTF-8:0816 ko_KR.UTF-8:0412)
set(locale_names "")
foreach(entry ${translation_locales})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 locale)
  list(APPEND locale_names ${locale})
endforeach()
add_test(NAME translations_locales
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/make-locales ${TRANSLATION_LOCALES_DIR} ${locale_names})
set_tests_properties(translations_locales PROPERTIES FIXTURES_SETUP translation_locales)

# tickabee_test_in_locale(TEST PROGRAM FILTER [REGISTRY] [FIXTURES NAME...]): PROGRAM's tests of
# FILTER once in each locale (REGISTRY and FIXTURES as for the program's own run).
function(tickabee_test_in_locale name program filter)
  cmake_parse_arguments(L "REGISTRY" "" "FIXTURES" ${ARGN})
  foreach(entry ${translation_locales})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 locale)
    list(GET parts 1 ui)
    string(REGEX REPLACE "\\..*" "" short ${locale})
    add_test(NAME ${name}_${short} COMMAND ${program} --gtest_color=no --gtest_filter=${filter})
    set_tests_properties(${name}_${short} PROPERTIES TIMEOUT 120 RESOURCE_LOCK user_locale
      FIXTURES_REQUIRED "translation_locales;${L_FIXTURES}"
      ENVIRONMENT "LOCPATH=${TRANSLATION_LOCALES_DIR};LC_ALL=${locale};TICKABEE_TEST_UI_LANGUAGE=${ui}")
    if(L_REGISTRY)
      set_tests_properties(${name}_${short} PROPERTIES RESOURCE_LOCK "user_locale;registry")
    endif()
  endforeach()
endfunction()
tickabee_test_in_locale(translations_choice translations_tests ResourceLanguageChoice.TheProcessShowsTheLanguageOfItsUiLanguage)
tickabee_test_in_locale(translations_dialogs translations_dialog_tests "*" REGISTRY FIXTURES translations_dialog_tests_wine)
# The date the saver draws, in the user's own locale, under each locale.
tickabee_test_in_locale(date_locale render_drawing_tests DateInTheUsersLocale.*)

# Each Wine process writes its own locale's formats into the prefix user's Control Panel\International
# as it starts, and every process of that user's locale reads them from there (as Windows reads
# the user's own changes). So no test that starts programs under another locale runs beside a
# test that compares dates it formats in the user's locale.
foreach(test render_drawing_tests render_tool_tests docs_pictures installer_tests installer_language_tests
             installer_pairs_tests)
  if(TEST ${test})
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK user_locale)
  endif()
endforeach()
