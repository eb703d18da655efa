// The benchmark's picture cases: the options dialog on a folder of large photos, and one
// picture file drawn by the clock's face and by the dialog's preview.
#pragma once
#include <windows.h>

// Opens the real options dialog on the install folder `folder` and prints how long the
// opening (up to the lists' first full paint, white items) takes, how long until every
// thumbnail in view is shown, and how long the full repaints after it take, then
// scrolls each list one item at a time over its first four items and back. `repaints`
// full repaints are timed.
int RunDialogBench(const WCHAR *folder, int repaints);

// Opens the options dialog on the install folder `folder` with an empty folder of the user's
// own, drops every file of `photos` on the picture list at once and prints how long until
// they are all listed, and the longest time meanwhile that the dialog did not answer a
// message (another thread sends it one every few milliseconds).
int RunAddBench(const WCHAR *folder, const WCHAR *photos);

// Draws the face of a 1920 x 1080 clock with `name` from `folder` as wallpaper and as
// middle picture, then the dialog's preview of it in both lists, and prints the times
// and the process's peak memory.
int RunPictureBench(const WCHAR *folder, const WCHAR *name);
