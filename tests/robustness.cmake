# Robustness: random registry values and command lines, a corpus of bad pictures, a
# soak of thousands of frames, and one quick run of the benchmark.

# The bad pictures, written by our own script into <build>/bad-pictures.
set(BAD_PICTURES_DIR ${CMAKE_BINARY_DIR}/bad-pictures)
add_custom_command(
  OUTPUT ${BAD_PICTURES_DIR}/corpus.stamp
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/make-bad-pictures ${BAD_PICTURES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BAD_PICTURES_DIR}/corpus.stamp
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make-bad-pictures
  COMMENT "Writing the corpus of bad pictures")
add_custom_target(bad_pictures DEPENDS ${BAD_PICTURES_DIR}/corpus.stamp)

tickabee_test(robustness_registry REGISTRY SOURCES robustness_registry.cpp)
tickabee_test(robustness_command_line SOURCES robustness_command_line.cpp LIBS tickabee_host shell32)
tickabee_test(robustness_pictures RESOURCES TIMEOUT 180
  SOURCES robustness_pictures.cpp robustness_picture_corpus.cpp)
add_dependencies(robustness_pictures bad_pictures)
# In a process of its own, so that the peak memory it reads is that of these pictures alone.
tickabee_test(robustness_oversized_pictures REGISTRY RESOURCES TIMEOUT 180
  SOURCES robustness_oversized_pictures.cpp robustness_picture_corpus.cpp ${DIALOGS_SUPPORT}
  LIBS dialog_driver tickabee_dialogs process_usage)
add_dependencies(robustness_oversized_pictures bad_pictures)
# The render tool with pictures over the limits, each frame in a process of its own.
tickabee_test(robustness_render_tool_pictures REGISTRY TIMEOUT 180
  SOURCES robustness_render_tool_pictures.cpp robustness_picture_corpus.cpp LIBS render_support process_usage)
add_dependencies(robustness_render_tool_pictures bad_pictures tickabee-render)
tickabee_test(robustness_soak TIMEOUT 300 RESOURCES SOURCES robustness_soak.cpp LIBS process_usage)
add_dependencies(robustness_soak pictures)
tickabee_test(robustness_dialog_pictures REGISTRY RESOURCES TIMEOUT 180
  SOURCES robustness_dialog_pictures.cpp robustness_picture_corpus.cpp ${DIALOGS_SUPPORT}
  LIBS dialog_driver tickabee_dialogs)
add_dependencies(robustness_dialog_pictures bad_pictures)
# Both show the options dialog (only items in view are decoded) and close it again.
tickabee_unmanaged_windows(robustness_oversized_pictures)
tickabee_unmanaged_windows(robustness_dialog_pictures)

# The benchmark once, with tiny counts: it runs and prints its table.
add_test(NAME bench_runs COMMAND tickabee-bench --frames 3 --steady 3 --faces 1)
set_tests_properties(bench_runs PROPERTIES TIMEOUT 180
  PASS_REGULAR_EXPRESSION "goal 1920x1080 steady paint")

# The face's wallpaper is one texture fill of the whole buffer, tiled from the corner.
tickabee_test(robustness_wallpaper_tiles TIMEOUT 180 SOURCES robustness_wallpaper_tiles.cpp LIBS render_support)
add_dependencies(robustness_wallpaper_tiles pictures)
