// The middle pictures the clock changes through: which pictures, in which order, and what
// each clock shows at a time. The order is the same for the same list, date and time, so the
// render tool draws what the saver shows.
#pragma once
#include <windows.h>

#include "render/clock.h"
#include "settings/settings.h"

// Pure order.

// Days from 1 January 2000 to the date (negative before it), in the proleptic Gregorian calendar.
long long DayNumber(int year, int month, int day);

// The change slot `time` lies in: minutes since 1 January 2000, 00:00 local time, divided by
// changeEvery (0 with changeEvery 0: the picture never changes).
long long ChangeSlot(const SYSTEMTIME *time, DWORD changeEvery);

// Seconds from `time` to the start of the next slot (changeEvery > 0), and to the next midnight.
int SecondsToNextChange(const SYSTEMTIME *time, DWORD changeEvery);
int SecondsToMidnight(const SYSTEMTIME *time);

// A permutation of 0 .. count - 1 chosen by `seed` (count at most 2^30): the position
// `position` goes to. Computed on its own, without a table, for any list size.
DWORD ShuffledPosition(DWORD position, DWORD count, unsigned long long seed);

// The picture (an index into a list of `count`) clock `clockIndex` shows in slot `slot`. The
// pictures not marked in `failed` (NULL: none) are shown in rounds, each once a round; each
// round begins with `chosen` (or, when it is -1 or failed, with the list's first that can be
// shown) and has the others in an order shuffled from the round's number. Clock k shows the
// picture k places on in the same round, so clocks show different pictures where there are as
// many. -1 when there is none that can be shown.
int CyclePictureIndex(int count, int chosen, const BYTE *failed, long long slot, int clockIndex);

// The list, read from the folders.

struct PictureCycle {
    int count;
    int chosen;        // the index of the settings' fileDial, or -1
    WCHAR *names;      // count names of PicturePathChars each, sorted (case ignored)
    BYTE *failed;      // count flags: set for a picture that could not be shown in this run
};

// The files of "Image" the picture changes through: the user's own only when changeOwnOnly is
// set and the user has some, else the install folder's and the user's (a name in both once).
// Empty (count 0) where the memory for them cannot be had.
void ReadPictureCycle(const Settings *settings, PictureCycle *cycle);
void ReleasePictureCycle(PictureCycle *cycle);
const WCHAR *CyclePictureName(const PictureCycle *cycle, int index);

// Whether the middle picture changes for these settings at all: a change every so many
// minutes, full screen (the preview shows the chosen picture only), and a picture policy that
// names a full path fixes the picture too.
BOOL PictureChanges(const Settings *settings, BOOL fullScreen);

// What clock `clockIndex` shows at `time`: the settings' look with that slot's picture (where
// it changes and the cycle has one to show) and, with showDate, the date line of the user's
// locale, its text drawn in `typeface`. cycle may be NULL (the chosen picture).
void ClockLookAt(const Settings *settings, const ClockTypeface *typeface, const PictureCycle *cycle, BOOL fullScreen,
                 const SYSTEMTIME *time, int clockIndex, ClockLook *look);
// The same for a picture of the cycle already chosen (CyclePictureIndex), `pictureIndex`; -1
// (or one the cycle does not hold) for the settings' own.
void ClockLookShowing(const Settings *settings, const ClockTypeface *typeface, const PictureCycle *cycle,
                      int pictureIndex, const SYSTEMTIME *time, ClockLook *look);

// What decides a face: its change slot and, with the date shown, its day. Two times whose keys
// are equal show the same faces.
struct FaceKey {
    long long slot;
    long long day;
};
FaceKey FaceKeyAt(const Settings *settings, BOOL fullScreen, const SYSTEMTIME *time);
BOOL SameFaceKey(const FaceKey *a, const FaceKey *b);
// Seconds from `time` to the next time whose key differs (a change or, with the date, midnight);
// -1 when none comes.
int SecondsToNextFace(const Settings *settings, BOOL fullScreen, const SYSTEMTIME *time);
