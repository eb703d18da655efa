// Start-up of the screen-saver host: the command line, the run modes and the window class.
#pragma once
#include <windows.h>

#include "host/process_state.h"

enum {
    ArgumentChars = 260         // each command-line argument buffer, terminator included
};

// The whole program: start-up, the chosen run mode, shut-down. Returns the exit code.
int RunTickabee(HINSTANCE instance, int showCommand);

// Loads the four resource texts into `state` (string ids 149, 150, 152, 151).
void LoadResourceTexts(HINSTANCE instance, HostState *state);

// Splits a UTF-16 command line as the platform does and copies the first and second
// argument after the program name into the two buffers (ArgumentChars each), cut to
// ArgumentChars - 1 characters; a missing argument leaves its buffer empty.
void ReadArguments(const WCHAR *commandLine, WCHAR *first, WCHAR *second);

// The run mode the switch character (index 1 of the first argument) selects.
RunMode ChooseRunMode(const WCHAR *first);

// The text the window handle is read from in `mode`: the second argument for
// Preview and ChangePassword, the first from index 3 on for Configure, NULL for Saver.
const WCHAR *HandleTextFor(RunMode mode, const WCHAR *first, const WCHAR *second);

// wcstol in base 10: leading white space, optional sign, digits; 0 without digits.
long ParseHandleNumber(const WCHAR *text);

// The window the handle text names, or the desktop window when it names none.
HWND WindowFromHandleText(const WCHAR *text);

ATOM RegisterSaverClass(HINSTANCE instance);
int CreateSaverWindow(HINSTANCE instance, int showCommand);
