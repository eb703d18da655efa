// Process-wide state of the screen-saver host, set once at start-up.
#pragma once
#include <windows.h>

#include "settings/settings.h"

enum RunMode {
    RunModeSaver,
    RunModePreview,
    RunModeConfigure,
    RunModeChangePassword
};

enum {
    ResourceTextBytes = 100,    // each 8-bit resource text, terminator included
    ArgumentChars = 260         // each command-line argument buffer, terminator included
};

struct HostState {
    HINSTANCE instance;
    RunMode runMode;
    HWND parentWindow;          // Preview parent, dialog owner or password window; null in Saver mode
    char productName[ResourceTextBytes];
    char windowClassName[ResourceTextBytes];
    char versionText[ResourceTextBytes];
    char copyrightText[ResourceTextBytes];
    Settings settings;          // filled once at start-up, only read afterwards
};

extern HostState host;

// The whole program: start-up, the chosen run mode, shut-down. Returns the exit code.
int RunTickabee(HINSTANCE instance, int showCommand);

// Start-up up to the run mode: the resource texts, the install folder, the settings
// and GDI+, into `host`. Returns NULL when all went well, with GDI+ running under
// *gdiplusToken; otherwise the text of the fatal message, with nothing left running.
const char *StartTickabee(HINSTANCE instance, ULONG_PTR *gdiplusToken);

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
