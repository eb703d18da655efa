# tickabee-render.exe: one frame of the clock to a PNG, built beside tickabee.scr.
add_library(render_args STATIC ${CMAKE_CURRENT_SOURCE_DIR}/render_args.cpp)
target_include_directories(render_args PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(render_args PUBLIC tickabee_render)

add_executable(tickabee-render ${CMAKE_CURRENT_SOURCE_DIR}/render_tool.cpp $<TARGET_OBJECTS:tickabee_resources>)
target_link_libraries(tickabee-render PRIVATE render_args tickabee_startup)
set_target_properties(tickabee-render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
