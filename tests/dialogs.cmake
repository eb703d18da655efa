# The options dialog and the about box: their arithmetic, the dialogs driven in this
# process on the saver's resources, and the saver started in its options mode.
tickabee_test(dialogs_pure_tests SOURCES dialogs_pure_tests.cpp)
tickabee_test(dialogs_tests REGISTRY RESOURCES TIMEOUT 300 SOURCES dialogs_tests.cpp dialogs_support.cpp
  LIBS process_usage tickabee_startup)
tickabee_test(dialogs_process_tests REGISTRY TIMEOUT 180 SOURCES dialogs_process_tests.cpp dialogs_support.cpp)
add_dependencies(dialogs_process_tests tickabee)

# Finds and clicks the dialogs for scripts/screenshots.
add_executable(dialogs_window_tool dialogs_window_tool.cpp)
target_link_libraries(dialogs_window_tool PRIVATE user32)

# Stands in for the browser when the tests press "Home page".
add_executable(dialogs_url_probe dialogs_url_probe.cpp)
add_dependencies(dialogs_tests dialogs_url_probe)

tickabee_unmanaged_windows(dialogs_tests)

# A build with another home page: this program compiles the address itself with the
# value below (the one the program expects), so the library's is not linked; it
# compares its overlay with the default build's render tool.
tickabee_test(home_page_build_tests REGISTRY RESOURCES TIMEOUT 180
  SOURCES home_page_build_tests.cpp dialogs_support.cpp ${CMAKE_SOURCE_DIR}/render/home_page.cpp
  LIBS render_support tickabee_startup)
target_compile_definitions(home_page_build_tests PRIVATE TICKABEE_HOME_PAGE="https://honey.example/b")
add_dependencies(home_page_build_tests dialogs_url_probe tickabee-render pictures)
tickabee_unmanaged_windows(home_page_build_tests)
