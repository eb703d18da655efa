# What build_installer.cmake and build_msi.cmake share: the pictures drawn if nothing has
# drawn them yet, files rewritten only when their content changes, and the test whether a
# package is older than any of its inputs.

# Draws the pictures into `pictures_dir` with `make_pictures` unless they are there.
function(draw_pictures_if_missing pictures_dir make_pictures)
  if(NOT IS_DIRECTORY "${pictures_dir}/Wall paper" AND NOT "${make_pictures}" STREQUAL "" AND EXISTS "${make_pictures}")
    execute_process(COMMAND "${make_pictures}" "${pictures_dir}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${make_pictures} failed")
    endif()
  endif()
endfunction()

# Writes `content` to `path` only when it differs, so that unchanged inputs keep their time.
function(write_if_different path content)
  file(WRITE "${path}.new" "${content}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${path}.new" "${path}")
  file(REMOVE "${path}.new")
endfunction()

# Sets `result` to TRUE when `out` is missing or any of the files after it is newer.
function(package_is_stale result out)
  set(stale FALSE)
  if(NOT EXISTS "${out}")
    set(stale TRUE)
  else()
    foreach(input IN LISTS ARGN)
      if("${input}" IS_NEWER_THAN "${out}")
        set(stale TRUE)
      endif()
    endforeach()
  endif()
  set(${result} ${stale} PARENT_SCOPE)
endfunction()
