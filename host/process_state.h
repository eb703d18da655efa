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
    ResourceTextBytes = 100     // each 8-bit resource text, terminator included
};

struct HostState {
    HINSTANCE instance;
    // Both set during start-up, after the settings have been read, from the command line.
    RunMode runMode;
    HWND parentWindow;          // Preview parent, dialog owner or password window; null in Saver mode
    char productName[ResourceTextBytes];
    char windowClassName[ResourceTextBytes];
    char versionText[ResourceTextBytes];
    char copyrightText[ResourceTextBytes];
    Settings settings;          // filled at start-up, only read afterwards
    ClockTypeface typeface;     // Tickabee's own, loaded at start-up; empty where it did not load
};

extern HostState host;
