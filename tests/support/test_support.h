// Helpers shared by the Windows test programs: registry set-up, starting the
// saver as the system would, and finding and driving the windows it opens.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// Full Windows path of a file in the build tree (where tickabee.scr is), or of the sources.
std::wstring BuildPath(const wchar_t *relative);
std::wstring SourcePath(const wchar_t *relative);

// HKLM "Install path": set as REG_SZ, set with another type, or removed with its key.
void SetInstallPath(const wchar_t *folder);
void SetInstallPathRaw(DWORD type, const void *data, DWORD size);
void DeleteInstallPath();
// The user's settings key under HKCU: removed, or one value written raw.
void DeleteUserSettings();
void SetUserValueRaw(const wchar_t *name, DWORD type, const void *data, DWORD size);

// A started process; Wait returns its exit code, or STILL_ACTIVE after the time limit
// (the process is then killed, so a hanging program never outlives its test).
struct ChildProcess {
    PROCESS_INFORMATION info;
};
bool StartChild(const std::wstring &commandLine, ChildProcess *child);
DWORD WaitChild(ChildProcess *child, DWORD timeoutMs);
void KillChild(ChildProcess *child);

// Waits up to timeoutMs for a visible top-level window of the process whose class is
// `className` (NULL for any) and, when `title` is given, whose title is `title`.
HWND WaitForProcessWindow(DWORD processId, const char *className, const char *title, DWORD timeoutMs);

// The text of a message box (its static text control) and its caption.
std::string WindowTextA(HWND window);
std::string MessageBoxText(HWND box);

// Pumps this thread's messages for ms milliseconds.
void PumpMessages(DWORD ms);

// Writes a JPEG of width x height whose pixel (x, y) is pixel(x, y), through GDI+ (which
// must be running). Returns whether the file was written.
bool WriteJpegFile(const std::wstring &path, int width, int height, const std::function<COLORREF(int, int)> &pixel);

// Whether this process runs under Wine rather than Windows.
bool RunningUnderWine();
