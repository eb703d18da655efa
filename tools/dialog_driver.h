// The options dialog driven from this thread, as its tests and its benchmark drive it: opened
// as the saver opens it, its items drawn through its procedure, a drop of files as Explorer
// makes one, and the waits that keep this thread's messages flowing meanwhile. A small library
// of its own (no GoogleTest), linked by the dialog's tests and by tickabee-bench-dialog.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// A drop of files as Explorer makes one: a DROPFILES header, then the wide paths one after
// another, each ended by a null, and one more null. Whoever takes it frees it (DragFinish).
HDROP MakeDrop(const std::vector<std::wstring> &paths);

// Pumps this thread's messages for ms milliseconds the way the modal loop does:
// `dialog`'s keyboard navigation included (NULL: no dialog).
void PumpDialogMessages(HWND dialog, DWORD ms);

// Pumps this thread's messages as PumpDialogMessages does until the options dialog has no
// item in view that waits for its picture (each is drawn white and decoded later, one at a
// time), at most timeoutMs. Returns whether none waits any more. *slowestMessageMs (when
// given) grows to the longest one message took meanwhile: how long the dialog kept the user
// waiting at most.
bool WaitForThumbnails(HWND dialog, DWORD timeoutMs, double *slowestMessageMs = NULL);

// Opens the options dialog modelessly, as the saver opens it (its inputs through the dialog's
// parameter): from this program's module, which embeds the saver's resources, on the picture
// folders of `installFolder` and of `userFolder` (the user's own, NULL: none). Not shown yet;
// NULL when it did not open.
HWND CreateOptionsDialog(const wchar_t *installFolder, const wchar_t *userFolder = NULL);

// Draws item `index` of list `listId` of the options dialog into `dc` at (0, 0), width x
// height, as the list asks for it: WM_DRAWITEM to the dialog procedure. Returns what the
// procedure returned (TRUE: it handled the message).
INT_PTR DrawItemThroughDialog(HWND dialog, int listId, int index, HDC dc, int width, int height, UINT action,
                              UINT state);

// Draws the options dialog's live preview into `dc` at (0, 0) as the control asks for it, its
// whole client area (WM_DRAWITEM to the dialog procedure); *client gets that area. Returns
// what the procedure returned.
INT_PTR DrawPreviewThroughDialog(HWND dialog, HDC dc, RECT *client);

// Draws the item as DrawItemThroughDialog does once its picture has been decoded: scrolled
// into view, drawn (white, which asks for it), decoded while the messages flow, and drawn
// again over black. Returns whether both waits ended within timeoutMs each.
bool DrawDecodedItemThroughDialog(HWND dialog, int listId, int index, HDC dc, int width, int height, UINT action,
                                  UINT state, DWORD timeoutMs);
