// The screen-saver host: the command line and the run modes.
#pragma once
#include <windows.h>

#include "host/process_state.h"

enum {
    ArgumentChars = 260         // each command-line argument buffer, terminator included
};

// The whole program: start-up, the chosen run mode, shut-down. Returns the exit code.
int RunTickabee(HINSTANCE instance, int showCommand);

// Saver and Preview: the saver window's class and window, then its message loop until it
// quits. Returns the exit code: the quit message's, or 1 (after the fatal message) when the
// class or the window could not be made.
int RunSaverWindow(HINSTANCE instance, int showCommand);

// What a command line asks for: the run mode and, for the modes that are given a window,
// the text its handle is read from.
struct SaverCommand {
    RunMode mode;
    BOOL hasHandleText;                 // Preview, Configure and ChangePassword
    WCHAR handleText[ArgumentChars];    // empty when the argument holds none
};

// The run mode and handle text of a UTF-16 command line, split as the platform splits it:
// the second character of the first argument chooses (ChooseRunMode), and the handle text
// is where that mode reads it (HandleTextFor).
void ParseSaverCommandLine(const WCHAR *commandLine, SaverCommand *command);

// Splits a UTF-16 command line as the platform does and copies the first and second
// argument after the program name into the two buffers (ArgumentChars each), cut to
// ArgumentChars - 1 characters; a missing argument leaves its buffer empty.
void ReadArguments(const WCHAR *commandLine, WCHAR *first, WCHAR *second);

// The run mode the switch character (index 1 of the first argument) selects; an empty first
// argument (none at all) is Configure.
RunMode ChooseRunMode(const WCHAR *first);

// The text the window handle is read from in `mode`: the second argument for
// Preview and ChangePassword, the first from index 3 on for Configure, NULL for Saver.
const WCHAR *HandleTextFor(RunMode mode, const WCHAR *first, const WCHAR *second);

// The unsigned 32-bit number of a window handle's text, as the platform prints handles:
// leading white space, an optional sign (a handle printed as a signed number keeps its 32
// bits), decimal digits; 0 without digits or past 32 bits.
DWORD ParseHandleNumber(const WCHAR *text);

// The window handle of a 32-bit handle number (sign-extended in a 64-bit program).
HWND HandleFromNumber(DWORD number);

// The live window the handle text names, or NULL when it names none.
HWND WindowFromHandleText(const WCHAR *text);

// Whether the preview may be a child of `window`: not the desktop, nor the shell's desktop,
// nor a window whose client area is as large as its monitor (the clock would cover the
// screen with nothing to end it).
BOOL PreviewParentUsable(HWND window);

// The parent window of `mode` from its handle text: the window the text names; when it
// names none, the desktop window for Configure and ChangePassword and NULL for Preview,
// which then ends at once (as it does for a parent it may not use).
HWND ParentWindowFor(RunMode mode, const WCHAR *text);
