// Helpers shared by the Windows test programs: GDI+ for the program, registry set-up,
// starting the saver as the system would, and finding and driving the windows it opens.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Starts GDI+ before the program's first test and shuts it down after its last (a
// GoogleTest environment, registered once however often this is called). Called at
// namespace scope: ::testing::Environment *const gdiplus = UseGdiplusInTests();
::testing::Environment *UseGdiplusInTests();

struct ClockTypeface;
// The saver's typeface, loaded by that environment as start-up loads it, from the test
// program's resources (a program built with RESOURCES); empty in a program without them.
const ClockTypeface *TestTypeface();

// Full Windows path of a file in the build tree (where tickabee.scr is), or of the sources.
std::wstring BuildPath(const wchar_t *relative);
std::wstring SourcePath(const wchar_t *relative);

// One value under root\keyPath, the key made when missing: written raw, or as a REG_SZ
// of `text` and its null; removed. Whether the call succeeded.
bool SetRegistryValue(HKEY root, const wchar_t *keyPath, const wchar_t *name, DWORD type, const void *data,
                      DWORD size);
bool SetRegistryString(HKEY root, const wchar_t *keyPath, const wchar_t *name, const wchar_t *text);
void DeleteRegistryValue(HKEY root, const wchar_t *keyPath, const wchar_t *name);

// HKLM "Install path": set as REG_SZ, set with another type, or removed with its key.
void SetInstallPath(const wchar_t *folder);
void SetInstallPathRaw(DWORD type, const void *data, DWORD size);
void DeleteInstallPath();
// The user's settings key under HKCU: removed, or one value written raw or as REG_SZ.
void DeleteUserSettings();
void SetUserValueRaw(const wchar_t *name, DWORD type, const void *data, DWORD size);
void SetUserString(const wchar_t *name, const wchar_t *text);

// The organization's policies for the saver (Software\Policies\Morvell\Tickabee) under the
// machine (in the 64-bit view, where Group Policy writes them) or the user: one value
// written raw, or the key removed from both.
bool SetPolicyValueRaw(HKEY root, const wchar_t *name, DWORD type, const void *data, DWORD size);
bool SetPolicyString(HKEY root, const wchar_t *name, const wchar_t *text);
bool SetPolicyDword(HKEY root, const wchar_t *name, DWORD value);
void DeletePolicies();

// A test that starts and ends with none of the saver's registry values: no user settings, no
// install path and no policies.
class CleanRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteUserSettings();
        DeleteInstallPath();
        DeletePolicies();
    }
    void TearDown() override
    {
        DeleteUserSettings();
        DeleteInstallPath();
        DeletePolicies();
    }
};

// A command line that starts `program` (quoted) with `arguments`; SaverCommandLine
// starts the built tickabee.scr.
std::wstring CommandLineOf(const std::wstring &program, const std::wstring &arguments);
std::wstring SaverCommandLine(const std::wstring &arguments);

// Gives the user's settings key (made if missing) a security that lets everyone read it,
// delete it and change its security, and write its values only when `writable`.
// Returns the Win32 error code of the change.
LONG SetUserSettingsWritable(bool writable);

// A started process; Wait returns its exit code, or STILL_ACTIVE after the time limit
// (the process is then killed, so a hanging program never outlives its test).
struct ChildProcess {
    PROCESS_INFORMATION info;
};
bool StartChild(const std::wstring &commandLine, ChildProcess *child);
// The same with the child's standard error written to the file `errorPath`.
bool StartChildWithErrors(const std::wstring &commandLine, const std::wstring &errorPath, ChildProcess *child);
// A file's whole content as 8-bit text; empty when it cannot be read.
std::string ReadTextFile(const std::wstring &path);
DWORD WaitChild(ChildProcess *child, DWORD timeoutMs);
void KillChild(ChildProcess *child);
// WaitChild that keeps this thread's messages flowing: a window of the child that one of
// ours owns or parents sends it messages while it opens and closes.
DWORD WaitChildPumping(ChildProcess *child, DWORD timeoutMs);

// Waits up to timeoutMs for a visible top-level window of the process whose class is
// `className` (NULL for any) and, when `title` is given, whose title is `title`.
HWND WaitForProcessWindow(DWORD processId, const char *className, const char *title, DWORD timeoutMs);

// A text for test messages, and back: Narrow keeps printable ASCII and shows '?' for
// every other character; Widen takes each byte as one character.
std::string Narrow(const std::wstring &text);
std::wstring Widen(const std::string &text);

// Waits up to timeoutMs, pumping this thread's messages, for a child window of `parent`
// whose class is `className`; NULL when none came.
HWND WaitForChildWindow(HWND parent, const char *className, DWORD timeoutMs);

// The text of a message box (its static text control) and its caption.
std::string WindowTextA(HWND window);
std::string MessageBoxText(HWND box);

// Pumps this thread's messages for ms milliseconds.
void PumpMessages(DWORD ms);

// Writes a JPEG of width x height whose pixel (x, y) is pixel(x, y), through GDI+ (which
// must be running). Returns whether the file was written.
// The class id of GDI+'s encoder for `mimeType` ("image/png", "image/jpeg", ...).
bool FindEncoder(const wchar_t *mimeType, CLSID *encoder);
bool WriteJpegFile(const std::wstring &path, int width, int height, const std::function<COLORREF(int, int)> &pixel);

// Whether this process runs under Wine rather than Windows.
bool RunningUnderWine();
