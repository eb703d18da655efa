// Start-up up to the run mode, shared by the saver and the tools: the resource texts, the
// install folder, the settings and GDI+. Nothing here knows the window, the dialogs or the
// password hooks.
#pragma once
#include <windows.h>

#include "host/process_state.h"
#include "settings/string_table.h"

// Loads the four resource texts into `state` (string ids 149, 150, 152, 151).
void LoadResourceTexts(HINSTANCE instance, HostState *state);

// The resource texts, the install folder, the settings, GDI+ and the typeface, into `host`.
// Returns 0 when all went well, with GDI+ running under *gdiplusToken; otherwise the string
// id of the fatal message, with nothing left running (LoadResourceTextW reads it). A typeface
// that does not load is no failure: the clock is then drawn without its text.
UINT StartTickabee(HINSTANCE instance, ULONG_PTR *gdiplusToken);

// Releases what StartTickabee left running: the typeface, then GDI+.
void StopTickabee(ULONG_PTR gdiplusToken);

// Shows the fatal message of string `textId` in a message box titled with the product's name.
void ShowFatalMessage(UINT textId);
