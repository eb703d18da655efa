# The options dialog and the about box: their arithmetic and texts, the dialogs driven in
# this process on the saver's resources, and the saver started in its options mode.
set(DIALOGS_SUPPORT dialogs_support.cpp)

# The thumbnails' arithmetic and their cache's choices, with the dialogs library alone.
tickabee_test(thumbnail_tests PURE SOURCES thumbnail_tests.cpp LIBS tickabee_dialogs)
# The names of the user's own pictures' copies and the Open dialog's filter, with the dialogs library alone.
tickabee_test(own_pictures_pure_tests PURE SOURCES own_pictures_pure_tests.cpp LIBS tickabee_dialogs)

tickabee_test(dialogs_pure_tests RESOURCES SOURCES dialogs_pure_tests.cpp LIBS tickabee_dialogs)
tickabee_test(dialogs_tests REGISTRY RESOURCES TIMEOUT 300 SOURCES dialogs_tests.cpp dialogs_policy_tests.cpp dialogs_record_tests.cpp
  dialogs_preview_tests.cpp ${DIALOGS_SUPPORT} LIBS dialog_driver tickabee_dialogs process_usage render_support)
add_dependencies(dialogs_tests tickabee-render)
# The keyboard, the names screen readers give the controls, the system's colours, and the
# dialog at 96, 120, 144 and 192 DPI (a process of this program each, the prefix's LogPixels
# set for it) and after a DPI change.
tickabee_test(dialogs_access_tests REGISTRY RESOURCES TIMEOUT 300 SOURCES dialogs_access_tests.cpp ${DIALOGS_SUPPORT}
  LIBS dialog_driver tickabee_dialogs oleacc oleaut32)
tickabee_unmanaged_windows(dialogs_access_tests)
tickabee_test(dialogs_process_tests REGISTRY TIMEOUT 180 SOURCES dialogs_process_tests.cpp ${DIALOGS_SUPPORT}
  LIBS dialog_driver tickabee_dialogs)
add_dependencies(dialogs_process_tests tickabee)

# Finds and clicks the dialogs for scripts/screenshots.
add_executable(dialogs_window_tool dialogs_window_tool.cpp)
target_link_libraries(dialogs_window_tool PRIVATE user32 shell32)

# Stands in for the browser when the tests press "Home page".
add_executable(dialogs_url_probe dialogs_url_probe.cpp)
add_dependencies(dialogs_tests dialogs_url_probe)

tickabee_unmanaged_windows(dialogs_tests)

# A build with another home page: this program compiles the address itself with the
# value below (the one the program expects), so the library's is not linked; it
# compares its overlay with the default build's render tool.
tickabee_test(home_page_build_tests REGISTRY RESOURCES TIMEOUT 180
  SOURCES home_page_build_tests.cpp ${DIALOGS_SUPPORT} ${CMAKE_SOURCE_DIR}/render/home_page.cpp
  LIBS dialog_driver tickabee_dialogs render_support)
target_compile_definitions(home_page_build_tests PRIVATE TICKABEE_HOME_PAGE="https://honey.example/b")
add_dependencies(home_page_build_tests dialogs_url_probe tickabee-render pictures)
tickabee_unmanaged_windows(home_page_build_tests)
# The user's own pictures in the options dialog (the system's Open dialog, drops, removal),
# and photos with an orientation tag shown upright by the clock and the dialog's thumbnails.
tickabee_test(dialogs_own_pictures_tests REGISTRY RESOURCES TIMEOUT 300
  SOURCES dialogs_own_pictures_tests.cpp dialogs_upright_photos_tests.cpp ${DIALOGS_SUPPORT} LIBS dialog_driver tickabee_dialogs render_support)
add_dependencies(dialogs_own_pictures_tests orientation_pictures)
tickabee_unmanaged_windows(dialogs_own_pictures_tests)
