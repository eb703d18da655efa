// The tests' hook into the adding of the user's own pictures. Only tests include this header.
#pragma once
#include <windows.h>

// Called on the adding thread before each file (NULL: none).
typedef void (*AddingHook)(int index);
void SetAddingHook(AddingHook hook);
