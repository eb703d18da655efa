// Helpers of the dialog tests: picture folders the tests draw themselves, nested modal
// dialogs driven by a timer with a time limit, the options dialog opened, its items drawn
// through its procedure, and waits that keep this thread's messages flowing.
// The helpers that need no GoogleTest (the options dialog opened, its items drawn, the
// waits, a drop of files), which the dialog's benchmark uses too, are the dialog driver's
// (tools/dialog_driver.h); dialogs_support.cpp holds the rest.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/dialog_driver.h"

// A folder tree under the build tree that removes what it made when it goes.
struct PictureFolder {
    std::wstring root;
    std::vector<std::wstring> made;   // folders and files, in the order they were made
};

// Makes `root` afresh (what an earlier run left there is removed first).
void MakePictureFolder(PictureFolder *folder, const std::wstring &root);
void AddSubFolder(PictureFolder *folder, const std::wstring &relative);
// A 24-bit BMP of width x height whose pixel (x, y) is pixel(x, y).
void AddBitmapFile(PictureFolder *folder, const std::wstring &relative, int width, int height,
                   const std::function<COLORREF(int, int)> &pixel);
void AddTextFile(PictureFolder *folder, const std::wstring &relative, const char *text);
void RemovePictureFolder(PictureFolder *folder);

// Calls `open` (which runs a modal dialog on this thread and returns when it ends).
// Meanwhile a timer looks for a visible window of this thread titled `title`; the first
// time it is there, `act` is called with it (to read it and to close it). Should a
// dialog still be open after timeoutMs, every dialog of this thread but `keep` is ended,
// so that `open` returns. Returns whether the window was found.
bool RunNestedDialog(const std::function<void()> &open, const char *title,
                     const std::function<void(HWND)> &act, HWND keep, DWORD timeoutMs);

// The same for windows that open one after another (a menu, then the question its command
// asks): each step's window is looked for once the step before has acted on its own. Returns
// how many steps found their window.
struct NestedDialogStep {
    const char *title;   // NULL: any visible window of this thread but `keep`
    std::function<void(HWND)> act;
};
size_t RunNestedDialogs(const std::function<void()> &open, const std::vector<NestedDialogStep> &steps, HWND keep,
                        DWORD timeoutMs);


// The browser, stood in for by tests\dialogs_url_probe.exe, which writes down what it was
// given: while installed, the handler of the scheme of `address` starts the probe with
// the address, and the probe writes its command line into outFile. The prefix's own
// handler is kept and put back by RemoveUrlProbe.
struct UrlProbe {
    std::wstring commandKey;
    std::wstring outFile;
    bool hadHandler;
    DWORD oldHandlerType;
    std::wstring oldHandler;
};
void InstallUrlProbe(UrlProbe *probe, const char *address, const std::wstring &outFile);
void RemoveUrlProbe(UrlProbe *probe);
// What the probe wrote, once it has written a whole line; "" after timeoutMs. Meanwhile
// the messages flow as PumpDialogMessages lets them.
std::wstring WaitForUrlProbe(const UrlProbe *probe, HWND dialog, DWORD timeoutMs);

// Presses Esc in a dialog of this thread, as the keyboard does: the key goes to the
// control with the focus.
void PostEscape(HWND dialog);

// The colour of pixel (x, y) of a bitmap.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y);

// Registry reads of the user's settings: type and size of a value, and its data.
bool QueryUserValue(const wchar_t *name, DWORD *type, std::vector<BYTE> *data);
bool UserSettingsKeyExists();
// text, fileBack and fileDial are each stored as REG_SZ of the whole 520-byte field,
// zeros after the string's terminator.
void ExpectStringValuesStoredWhole();
std::wstring UserString(const wchar_t *name);

// Where a control is, in its dialog's client coordinates.
RECT RectInDialog(HWND dialog, HWND control);

// The DPI tables: this program's tests of `filter` run again in a new process with the
// prefix's LogPixels set to `dpi` (as a user sets the text size; a process reads it as it
// starts), LogPixels deleted again afterwards. The child finds the DPI it was started for in
// ChildDpi() (0 in a process the table did not start). Returns the child's exit code,
// STILL_ACTIVE when it outran limitMs (it is ended then), or (DWORD)-1 when LogPixels could not
// be set or the child not started; *output is what it printed, or why it did not run.
UINT ChildDpi();
DWORD RunThisProgramAtDpi(DWORD dpi, const wchar_t *filter, DWORD limitMs, std::string *output);

// The whole dialog window (its frame and title included) on the screens users have at `dpi`:
// a 1920 x 1080 screen up to 144 DPI and a 1366 x 768 one at 96 DPI, each less a taskbar 40
// pixels high at 96 DPI; and inside this screen's own work area wherever it is no larger.
void ExpectDialogFitsScreens(HWND dialog, UINT dpi);
