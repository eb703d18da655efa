// The screen saver's protocol with the system and the user: what dismisses it (a key, a
// button, a jump of the mouse, the loss of activation, a suspension), the hidden cursor and
// the swallowed system commands, the display's power state, and the close request with its
// password check. Full screen only, but for activation, power and close, which the preview
// shares. The window procedure hands these messages here.
#pragma once
#include <windows.h>

// The power events the window acts on (OnSaverPowerBroadcast).
enum SaverPowerChange {
    PowerNoChange = 0,
    PowerDisplayOff,       // the system turned the display off: no tick, nothing drawn
    PowerDisplayOn,        // on (or dimmed) again after it was off: the tick again, drawn at once
    PowerResumed           // back from sleep: drawn at once, for the right time and place
};

// The run's mode, before the window is made: full screen (Saver) or the preview.
void SetSaverProtocolMode(BOOL fullScreen);
// At the window's creation: the cursor's reference taken, the display on, and full screen
// the window registered for the display's power state.
void StartSaverProtocol(HWND window);
// At the tear-down: the registration for the display's power state given up.
void StopSaverProtocol(void);
// The cursor's position taken again as the movement rule's reference (after a display change,
// which may have moved it).
void TakeCursorReference(void);
// Whether the system reported the display off.
BOOL SaverDisplayOff(void);

LRESULT OnSaverInput(HWND window);          // WM_KEYDOWN, WM_SYSKEYDOWN, WM_*BUTTONDOWN
LRESULT OnSaverMouseMove(HWND window);
LRESULT OnSaverActivation(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnSaverSetCursor(void);
LRESULT OnSaverSysCommand(HWND window, WPARAM wParam, LPARAM lParam);
// WM_POWERBROADCAST: its result, and in `change` what the window is to do.
LRESULT OnSaverPowerBroadcast(HWND window, WPARAM wParam, LPARAM lParam, SaverPowerChange *change);
// WM_CLOSE: whether the saver may close now (not while the password check runs, and only
// once the check allows it).
BOOL SaverMayClose(void);

// The movement rule: true when the cursor moved more than 10 pixels on either axis
// from the reference (exactly 10 on both axes is no jump).
BOOL IsCursorJump(POINT reference, POINT position);

// Whether `size` bytes at `address` are committed, readable memory of this process, all in
// one region (VirtualQuery): what a pointer another program sent may be read for.
BOOL CommittedReadableMemory(const void *address, SIZE_T size);
// Whether a power setting's record, its header and its DataLength bytes of data, may be read.
BOOL PowerSettingReadable(const POWERBROADCAST_SETTING *setting);
