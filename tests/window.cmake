# The saver window and the password hooks: in-process tests of the window procedure,
# whole-program tests of the saver and its preview, and the stand-ins those put
# beside copies of the saver (LoadLibrary looks in the program's folder first).
set(WINDOW_STAND_INS ${CMAKE_BINARY_DIR}/tests/stand-ins)

# window_stand_in_dll(TARGET FOLDER NAME SUFFIX SOURCE DEF): a test-only DLL named
# NAME.SUFFIX in stand-ins/FOLDER, its exports undecorated through the .def file.
function(window_stand_in_dll target folder name suffix source def)
  add_library(${target} SHARED ${source} ${def})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE user32 advapi32)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ${suffix}
    RUNTIME_OUTPUT_DIRECTORY ${WINDOW_STAND_INS}/${folder}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/stand-in-libs/${target})
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The .def names the stdcall functions without their @n suffix.
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
  endif()
endfunction()

window_stand_in_dll(window_password_cpl verify PASSWORD .CPL window_password_cpl.cpp window_password_cpl.def)
window_stand_in_dll(window_mpr_without mpr-without MPR .DLL window_mpr_without.cpp window_mpr_without.def)
window_stand_in_dll(window_mpr_with mpr-with MPR .DLL window_mpr_with.cpp window_mpr_with.def)

# A gdiplus.dll whose GdiplusStartup fails. It must export everything the saver imports
# from gdiplus.dll, so its .def is made from the saver's import table.
set(gdiplus_fails_def ${CMAKE_CURRENT_BINARY_DIR}/window_gdiplus_fails.def)
add_custom_command(OUTPUT ${gdiplus_fails_def}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/make-gdiplus-stand-in-def ${CMAKE_OBJDUMP} $<TARGET_FILE:tickabee>
          ${gdiplus_fails_def}
  DEPENDS tickabee ${CMAKE_CURRENT_SOURCE_DIR}/make-gdiplus-stand-in-def VERBATIM)
window_stand_in_dll(window_gdiplus_fails gdiplus-fails gdiplus .dll window_gdiplus_fails.cpp ${gdiplus_fails_def})

# Copies of the saver beside the stand-ins. Wine reports the Windows 9x family to
# tickabee-win98.scr once the tests set its AppDefaults version; tickabee.scr in the
# same folder stays on the NT family.
set(saver_copies
  verify/tickabee-win98.scr verify/tickabee.scr no-cpl/tickabee-win98.scr
  mpr-without/tickabee.scr mpr-with/tickabee.scr gdiplus-fails/tickabee-gdiplus-fails.scr)
set(copy_commands)
foreach(copy ${saver_copies})
  get_filename_component(folder ${WINDOW_STAND_INS}/${copy} DIRECTORY)
  list(APPEND copy_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tickabee> ${WINDOW_STAND_INS}/${copy})
endforeach()
add_custom_target(window_saver_copies ALL ${copy_commands} DEPENDS tickabee VERBATIM)

# Helper programs the whole-program tests (and scripts/demo --preview) start.
add_executable(window_preview_host WIN32 window_preview_host.cpp $<TARGET_OBJECTS:tickabee_resources>)
target_link_libraries(window_preview_host PRIVATE tickabee_host)
add_executable(window_running_probe window_running_probe.cpp)

# The saver window takes activation and the cursor: these programs run alone, so
# that no other test's window deactivates it or moves the mouse meanwhile.
tickabee_test(window_tests SOURCES window_tests.cpp LIBS process_usage tickabee_host render_support)
add_dependencies(window_tests pictures)
tickabee_test(window_process_tests REGISTRY TIMEOUT 300 SOURCES window_process_tests.cpp)
add_dependencies(window_process_tests tickabee window_preview_host window_running_probe)
tickabee_test(window_password_tests REGISTRY TIMEOUT 300 SOURCES window_password_tests.cpp)
add_dependencies(window_password_tests window_saver_copies window_password_cpl window_mpr_without
  window_mpr_with window_running_probe)
set_tests_properties(window_tests window_process_tests window_password_tests PROPERTIES RUN_SERIAL TRUE)
# The start-up tests run a copy of the saver beside the failing gdiplus.dll.
add_dependencies(startup_process_tests window_saver_copies window_gdiplus_fails)

tickabee_unmanaged_windows(window_tests)

# What reaches the default window procedure: this program's import of DefWindowProcW is
# wrapped, so the test records every call the window procedure makes to it.
tickabee_test(window_default_proc_tests SOURCES window_default_proc_tests.cpp LIBS tickabee_host)
# The import slot's symbol; ld names 32-bit symbols without their leading underscore.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(import_slot "_imp__DefWindowProcW@16")
  set(symbol_prefix "_")
else()
  set(import_slot "__imp_DefWindowProcW")
  set(symbol_prefix "")
endif()
target_link_options(window_default_proc_tests PRIVATE "-Wl,--wrap=${import_slot}")
target_compile_definitions(window_default_proc_tests PRIVATE
  WRAPPED_SLOT="${symbol_prefix}__wrap_${import_slot}" REAL_SLOT="${symbol_prefix}__real_${import_slot}")
set_tests_properties(window_default_proc_tests PROPERTIES RUN_SERIAL TRUE)
tickabee_unmanaged_windows(window_default_proc_tests)

# The saver on two monitors, and through display changes, in a Wine session (Xvfb, prefix,
# wineserver) of its own. Wine changes display modes only for a 64-bit program: the helper
# is this build's in the 64-bit build, the 64-bit build's beside the 32-bit one.
add_executable(window_display_mode window_display_mode.cpp)
add_executable(window_monitors_tests window_monitors_tests.cpp)
target_link_libraries(window_monitors_tests PRIVATE test_support gtest_main process_usage)
add_dependencies(window_monitors_tests tickabee pictures window_display_mode)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(display_mode_helper $<TARGET_FILE:window_display_mode>)
elseif(TICKABEE_SCR64)
  get_filename_component(build64_dir ${TICKABEE_SCR64} DIRECTORY)
  set(display_mode_helper ${build64_dir}/tests/window_display_mode.exe)
else()
  set(display_mode_helper "")
endif()
add_test(NAME window_monitors_tests
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_monitors_tests.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
          ${display_mode_helper})
set_tests_properties(window_monitors_tests PROPERTIES TIMEOUT 600 RESOURCE_LOCK monitors_prefix)
