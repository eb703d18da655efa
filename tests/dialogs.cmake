# The options dialog and the about box: their arithmetic, the dialogs driven in this
# process on the saver's resources, and the saver started in its options mode.
tickabee_test(dialogs_pure_tests SOURCES dialogs_pure_tests.cpp)
tickabee_test(dialogs_tests REGISTRY RESOURCES TIMEOUT 300 SOURCES dialogs_tests.cpp dialogs_support.cpp)
tickabee_test(dialogs_process_tests REGISTRY TIMEOUT 180 SOURCES dialogs_process_tests.cpp dialogs_support.cpp)
add_dependencies(dialogs_process_tests tickabee)
