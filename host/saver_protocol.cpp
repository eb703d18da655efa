#include "host/saver_protocol.h"

#include <stddef.h>
#include <stdlib.h>

#include "host/password.h"
#include "host/saver_window_testing.h"

// The console display's state (off, on, dimmed), as the power notifications name it.
static const GUID consoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

enum {
    DisplayStateOff = 0,             // the console display's power state: off (1 on, 2 dimmed)
    MovementThreshold = 10           // a jump of more than this many pixels on one axis dismisses
};

static struct {
    BOOL fullScreen;                      // Saver mode: input dismisses, the cursor is hidden
    POINT lastCursorPos;                  // reference for the movement rule: taken at creation, moved by every small move
    BOOL displayOff;                      // the system reported the display off
    HPOWERNOTIFY displayNotification;     // the registration for the display's power state (full screen)
    BOOL passwordCheckActive;             // the platform's password check runs: close requests are ignored
} protocol;

void SetSaverProtocolMode(BOOL fullScreen)
{
    protocol.fullScreen = fullScreen;
}

void StartSaverProtocol(HWND window)
{
    protocol.displayOff = FALSE;
    TakeCursorReference();
    // Full screen, the saver rests while the system has the display off.
    if (protocol.fullScreen && protocol.displayNotification == NULL)
        protocol.displayNotification =
            RegisterPowerSettingNotification(window, &consoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void StopSaverProtocol(void)
{
    if (protocol.displayNotification != NULL)
        UnregisterPowerSettingNotification(protocol.displayNotification);
    protocol.displayNotification = NULL;
}

void TakeCursorReference(void)
{
    GetCursorPos(&protocol.lastCursorPos);
}

BOOL SaverDisplayOff(void)
{
    return protocol.displayOff;
}

BOOL SaverWatchesTheDisplay(void)
{
    return protocol.displayNotification != NULL;
}

void SetPasswordCheckActive(BOOL active)
{
    protocol.passwordCheckActive = active;
}

static void SendCloseRequest(HWND window)
{
    SendMessageW(window, WM_CLOSE, 0, 0);
}

BOOL IsCursorJump(POINT reference, POINT position)
{
    int dx = abs(position.x - reference.x);
    int dy = abs(position.y - reference.y);
    return dx > MovementThreshold || dy > MovementThreshold;
}

LRESULT OnSaverInput(HWND window)
{
    if (protocol.fullScreen)
        SendCloseRequest(window);
    return 0;
}

LRESULT OnSaverMouseMove(HWND window)
{
    if (!protocol.fullScreen)
        return 0;
    // The message's own coordinates are client-relative; the rule uses the screen's.
    POINT position;
    ZeroMemory(&position, sizeof(position));
    GetCursorPos(&position);
    if (IsCursorJump(protocol.lastCursorPos, position))
        SendCloseRequest(window);
    else
        protocol.lastCursorPos = position;
    return 0;
}

LRESULT OnSaverActivation(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The whole wParam counts: inactive-and-minimised (non-zero high word) stays.
    if (wParam == 0)
        SendCloseRequest(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT OnSaverSetCursor(void)
{
    if (protocol.fullScreen)
        SetCursor(NULL);
    return 0;
}

LRESULT OnSaverSysCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Only monitor power goes on; starting another saver, closing or switching is swallowed.
    if (protocol.fullScreen && wParam == SC_MONITORPOWER)
        return DefWindowProcW(window, WM_SYSCOMMAND, wParam, lParam);
    return 0;
}

BOOL CommittedReadableMemory(const void *address, SIZE_T size)
{
    MEMORY_BASIC_INFORMATION region;
    ZeroMemory(&region, sizeof(region));
    if (address == NULL || VirtualQuery(address, &region, sizeof(region)) != sizeof(region))
        return FALSE;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ
        | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (region.State != MEM_COMMIT || !(region.Protect & readable) || (region.Protect & PAGE_GUARD))
        return FALSE;
    // The region runs from its base to base + size; the bytes asked for must end inside it.
    ULONG_PTR start = (ULONG_PTR)address;
    ULONG_PTR end = (ULONG_PTR)region.BaseAddress + region.RegionSize;
    return start >= (ULONG_PTR)region.BaseAddress && start < end && size <= end - start;
}

BOOL PowerSettingReadable(const POWERBROADCAST_SETTING *setting)
{
    // The header first: only then is DataLength read, and the whole record checked with it.
    const SIZE_T header = offsetof(POWERBROADCAST_SETTING, Data);
    if (!CommittedReadableMemory(setting, header))
        return FALSE;
    DWORD length = setting->DataLength;
    return length <= (SIZE_T)-1 - header && CommittedReadableMemory(setting, header + length);
}

// The display went off, or on or dimmed again. Any program can send the message, with any
// pointer: the record is read only once it is this process's readable memory whole, and only
// for the one setting the window registered for.
static SaverPowerChange OnPowerSetting(const POWERBROADCAST_SETTING *setting)
{
    if (protocol.displayNotification == NULL || !PowerSettingReadable(setting)
        || !IsEqualGUID(setting->PowerSetting, consoleDisplayState) || setting->DataLength < sizeof(DWORD))
        return PowerNoChange;
    DWORD state = 0;
    CopyMemory(&state, setting->Data, sizeof(state));
    if (state == DisplayStateOff) {
        protocol.displayOff = TRUE;
        return PowerDisplayOff;
    }
    if (!protocol.displayOff)
        return PowerNoChange;
    protocol.displayOff = FALSE;
    return PowerDisplayOn;
}

LRESULT OnSaverPowerBroadcast(HWND window, WPARAM wParam, LPARAM lParam, SaverPowerChange *change)
{
    *change = PowerNoChange;
    switch (wParam) {
    case PBT_APMQUERYSUSPEND:
        return 1;
    case PBT_APMSUSPEND:
        SendCloseRequest(window);
        return 0;
    case PBT_POWERSETTINGCHANGE:
        // The system sends it; a posted one (any program may post it) carries no record.
        if (InSendMessage())
            *change = OnPowerSetting((const POWERBROADCAST_SETTING *)lParam);
        return TRUE;
    case PBT_APMRESUMEAUTOMATIC:
    case PBT_APMRESUMESUSPEND:
        // Back from sleep: the right time (and place) at once, not at the next tick.
        *change = PowerResumed;
        return 0;
    default:
        return 0;
    }
}

BOOL SaverMayClose(void)
{
    if (protocol.passwordCheckActive)
        return FALSE;
    return VerifySaverPassword(&protocol.passwordCheckActive) != 0;
}
