// The process-wide record: what start-up fills in and the rest of the program reads.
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
    ResourceTextChars = 100     // each resource text, terminator included
};

struct HostState {
    HINSTANCE instance;
    // Both set during start-up, after the settings have been read, from the command line.
    RunMode runMode;
    HWND parentWindow;          // Preview parent, dialog owner or password window; null in Saver mode
    WCHAR productName[ResourceTextChars];
    WCHAR windowClassName[ResourceTextChars];
    WCHAR versionText[ResourceTextChars];
    WCHAR copyrightText[ResourceTextChars];
    Settings settings;          // filled at start-up, only read afterwards
    ClockTypeface typeface;     // Tickabee's own, loaded at start-up; empty where it did not load
};

extern HostState host;
