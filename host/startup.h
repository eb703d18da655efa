// Start-up up to the run mode, shared by the saver and the tools: the resource texts, the
// install folder, the settings and GDI+. Nothing here knows the window, the dialogs or the
// password hooks.
#pragma once
#include <windows.h>

#include "host/process_state.h"

// Loads the four resource texts into `state` (string ids 149, 150, 152, 151).
void LoadResourceTexts(HINSTANCE instance, HostState *state);

// The resource texts, the install folder, the settings and GDI+, into `host`. Returns 0
// when all went well, with GDI+ running under *gdiplusToken; otherwise the string id of
// the fatal message, with nothing left running.
UINT StartTickabee(HINSTANCE instance, ULONG_PTR *gdiplusToken);

// The text of string `id` of `instance` in `text` (bytes long); empty when there is none.
void LoadResourceText(HINSTANCE instance, UINT id, char *text, int bytes);
