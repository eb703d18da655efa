// Hooks into the Windows 9x screen-saver password services.
#pragma once
#include <windows.h>

extern BOOL passwordCheckActive;   // set while the platform's password check runs

// Non-zero when the saver may close, 0 when it must go on.
int VerifySaverPassword(void);

// The change-password mode: returns the process exit code, 0 or 1.
int ChangeSaverPassword(HWND parentWindow);
