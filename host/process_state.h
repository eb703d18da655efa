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

struct ClockBuffers;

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
    // The buffers DrawClock draws into: the saver window's own, from its creation on.
    ClockBuffers *clockBuffers;
};

extern HostState host;

// Start-up up to the run mode: the resource texts, the install folder, the settings
// and GDI+, into `host`. Returns NULL when all went well, with GDI+ running under
// *gdiplusToken; otherwise the text of the fatal message, with nothing left running.
const char *StartTickabee(HINSTANCE instance, ULONG_PTR *gdiplusToken);
