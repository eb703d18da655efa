# The clock renderer's tests: the arithmetic, drawing on real buffers, and the render tool.
add_library(render_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/render_support.cpp)
target_link_libraries(render_support PUBLIC test_support)

tickabee_test(render_math_tests SOURCES render_math_tests.cpp LIBS render_args)
# The pure parts of picture loading (headers, the EXIF block, orientation), with the renderer alone.
tickabee_test(render_picture_pure_tests LIBS_ONLY SOURCES render_picture_pure_tests.cpp LIBS tickabee_render)
tickabee_test(render_drawing_tests TIMEOUT 300 SOURCES render_drawing_tests.cpp LIBS render_support)
add_dependencies(render_drawing_tests pictures)
# Sets the install path, the settings and the typeface mapping of the test prefix.
tickabee_test(render_tool_tests REGISTRY TIMEOUT 300 SOURCES render_tool_tests.cpp LIBS render_support)
add_dependencies(render_tool_tests tickabee-render pictures)
