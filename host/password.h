// Hooks into the Windows 9x screen-saver password services.
#pragma once
#include <windows.h>

// Non-zero when the saver may close, 0 when it must go on. *checkActive is set while the
// platform's check runs (on the Windows 9x family, full screen), and clear again after it.
int VerifySaverPassword(BOOL *checkActive);

// The change-password mode: returns the process exit code, 0 or 1.
int ChangeSaverPassword(HWND parentWindow);
