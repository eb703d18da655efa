# What a process holds (GDI objects, handles, memory): the benchmark and the soak tests read it.
add_library(process_usage STATIC ${CMAKE_CURRENT_SOURCE_DIR}/process_usage.cpp)
target_include_directories(process_usage PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(process_usage PUBLIC psapi gdi32 user32)

# tickabee-bench.exe: paint times and memory of the clock, built beside tickabee.scr.
add_library(bench_timing STATIC ${CMAKE_CURRENT_SOURCE_DIR}/bench_timing.cpp)
target_include_directories(bench_timing PUBLIC ${CMAKE_SOURCE_DIR})
# The resources: the saver's typeface, loaded from the program as the saver loads it.
add_executable(tickabee-bench ${CMAKE_CURRENT_SOURCE_DIR}/bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/bench_change.cpp
  $<TARGET_OBJECTS:tickabee_resources>)
target_link_libraries(tickabee-bench PRIVATE tickabee_settings process_usage bench_timing shell32)
set_target_properties(tickabee-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(tickabee-bench pictures)

# The options dialog driven from a thread of the program (opened, its items drawn, the waits):
# the dialog's tests and its benchmark both drive it so.
add_library(dialog_driver STATIC ${CMAKE_CURRENT_SOURCE_DIR}/dialog_driver.cpp)
target_include_directories(dialog_driver PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(dialog_driver PUBLIC tickabee_dialogs shell32)

# tickabee-bench-dialog.exe: the options dialog's figures. The resources: it opens the real
# options dialog, and drives it with the dialog driver.
add_executable(tickabee-bench-dialog ${CMAKE_CURRENT_SOURCE_DIR}/bench_dialog.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bench_pictures.cpp ${CMAKE_CURRENT_SOURCE_DIR}/bench_preview.cpp
  $<TARGET_OBJECTS:tickabee_resources>)
target_link_libraries(tickabee-bench-dialog PRIVATE dialog_driver tickabee_dialogs process_usage bench_timing shell32)
set_target_properties(tickabee-bench-dialog PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# tickabee-bench-saver.exe: the running saver measured from outside: the time from a key to
# its end during its first paint, and its CPU with the display on and reported off.
add_executable(tickabee-bench-saver ${CMAKE_CURRENT_SOURCE_DIR}/bench_saver.cpp)
target_link_libraries(tickabee-bench-saver PRIVATE bench_timing shell32 user32)
set_target_properties(tickabee-bench-saver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
