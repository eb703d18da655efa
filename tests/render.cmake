# The clock renderer's tests: the arithmetic, drawing on real buffers, and the render tool.
add_library(render_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/render_support.cpp)
target_link_libraries(render_support PUBLIC test_support)

tickabee_test(render_math_tests PURE SOURCES render_math_tests.cpp LIBS render_args)
# The order the middle picture changes in, with the settings library alone.
tickabee_test(picture_cycle_pure_tests PURE SOURCES picture_cycle_pure_tests.cpp LIBS tickabee_settings)
# The pure parts of picture loading (headers, the EXIF block, orientation), with the renderer alone.
tickabee_test(render_picture_pure_tests PURE SOURCES render_picture_pure_tests.cpp LIBS tickabee_render)
tickabee_test(render_drawing_tests TIMEOUT 300 RESOURCES SOURCES render_drawing_tests.cpp LIBS render_support)
add_dependencies(render_drawing_tests pictures)
# The photo style: its placement tables and its clock drawn over pictures made at run time.
tickabee_test(render_photo_tests TIMEOUT 300 RESOURCES SOURCES render_photo_tests.cpp LIBS render_support)
# Sets the install path, the settings and the typeface mapping of the test prefix.
# The typeface from the program's resources, the families of captions in many scripts.
tickabee_test(render_text_tests RESOURCES TIMEOUT 300 SOURCES render_text_tests.cpp LIBS render_support)
tickabee_test(render_tool_tests REGISTRY TIMEOUT 300 SOURCES render_tool_tests.cpp LIBS render_support)
add_dependencies(render_tool_tests tickabee-render pictures)

# The same picture with each orientation tag, written by our own script into
# <build>/orientation-pictures, through each of the loaders.
set(ORIENTATION_PICTURES_DIR ${CMAKE_BINARY_DIR}/orientation-pictures)
add_custom_command(
  OUTPUT ${ORIENTATION_PICTURES_DIR}/pictures.stamp
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/make-orientation-pictures ${ORIENTATION_PICTURES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ORIENTATION_PICTURES_DIR}/pictures.stamp
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make-orientation-pictures
  COMMENT "Writing the pictures of every orientation")
add_custom_target(orientation_pictures DEPENDS ${ORIENTATION_PICTURES_DIR}/pictures.stamp)
tickabee_test(render_orientation_tests SOURCES render_orientation_tests.cpp LIBS render_support)
add_dependencies(render_orientation_tests orientation_pictures)
# Where the hands' areas lie and what a new second draws again: the arithmetic alone.
tickabee_test(render_areas_tests PURE SOURCES render_areas_tests.cpp LIBS tickabee_render)
# Frames drawn second after second in part against whole frames: hours of seconds at small
# sizes, minutes at large ones.
tickabee_test(render_frame_changes_tests RESOURCES TIMEOUT 600 SOURCES render_frame_changes_tests.cpp)
add_dependencies(render_frame_changes_tests pictures)

# The date in the user's own language: the probe prints the saver's date line; the script runs
# it and the render tool in a Wine session of its own for each of three languages.
add_executable(date_probe date_probe.cpp)
target_link_libraries(date_probe PRIVATE tickabee_render)
add_test(NAME render_date_locales
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/render_date_locales.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
# It takes the prefix of the monitors' sessions in turn with their test.
set_tests_properties(render_date_locales PROPERTIES TIMEOUT 600 RESOURCE_LOCK monitors_prefix)
add_dependencies(date_probe tickabee-render pictures)
