// The middle pictures the clock changes through: which pictures, in which order, and what
// each clock shows at a time. A run goes on from where the last one left off (or starts with
// a picture newly chosen), every picture once a round; the order is the same for the same
// list, start and time, so the render tool draws what the saver shows.
#pragma once
#include <windows.h>

#include "render/clock.h"
#include "render/picture_path.h"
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

// A picture's identity in a slideshow's saved place, the same for the same name whatever
// the list around it: its name with case ignored (upper-cased ordinally), hashed.
DWORD PictureNameKey(const WCHAR *name);

// Where a picture of name key `key` comes in round `round`: rounds order their pictures by
// this rank, each round another shuffle, a picture's place kept as others come and go.
DWORD PictureRank(DWORD key, DWORD round);

enum {
    MaxShownKeys = 16384   // the pictures a saved place remembers as shown in its round
};

// Where the slideshow stands between runs (one for each user): the round it is in, the
// pictures it has shown in that round (by PictureNameKey), and the chosen picture (fileDial)
// the last run started from.
struct SlideshowPlace {
    DWORD round;
    int shownCount;
    DWORD shown[MaxShownKeys];
    WCHAR chosen[PicturePathChars];
};

// The pictures of a list of `count` (name keys `keys`) still to come in round `round` as a
// run shows them, into `order` (count entries), their number returned: `first` (-1: none)
// first, then those not among the shownCount keys of `shown`, by PictureRank.
int OrderRound(int count, const DWORD *keys, DWORD round, const DWORD *shown, int shownCount, int first, int *order);

// How a run starts from the saved `place`: with a new round led by the chosen picture (the
// index `chosen` of fileDial in the list, or -1) when fileDial is not the one the last run
// started from; else where the last run left off, or with the next round once that one has
// shown every picture. Its round goes to *round and what it still shows of it to `order`
// (count entries), their number returned; *keepShown tells whether the place's shown
// pictures are still the round's.
int StartSlideshow(const SlideshowPlace *place, const WCHAR *fileDial, int chosen, int count, const DWORD *keys,
                   DWORD *round, int *order, BOOL *keepShown);

// The picture (an index of the list) at `position` of a run that started in round `round`
// with the rest of it in `order`: that order, then every later round whole by rank, the
// pictures marked in `failed` (NULL: none) skipped. -1 when there is none that can be shown.
int SlideshowPictureAt(int count, const DWORD *keys, const BYTE *failed, DWORD round, const int *order,
                       int orderCount, long long position);

// The place after the run's first `positions` pictures were shown: `shownBefore` (the
// round's pictures shown by earlier runs, shownBeforeCount keys) and those, in their round,
// with fileDial as the chosen picture it started from.
void SlideshowPlaceAfter(int count, const DWORD *keys, const BYTE *failed, DWORD round, const DWORD *shownBefore,
                         int shownBeforeCount, const int *order, int orderCount, long long positions,
                         const WCHAR *fileDial, SlideshowPlace *place);

// Pictures that failed, remembered between runs (one list for each user): each by its name
// key, its file's size and its last write, so that a file replaced since (by a good picture)
// is tried again. At most MaxRememberedFailures: past that, failures are found again each run.

// A file's size and last write, as its folder lists it.
struct PictureStamp {
    ULONGLONG size;
    FILETIME lastWrite;
};

enum {
    MaxRememberedFailures = 4096   // 80 KB in the registry
};

// One failed picture as kept (five DWORDs, the registry value's record).
struct FailedPicture {
    DWORD key;         // PictureNameKey
    DWORD sizeLow;
    DWORD sizeHigh;
    DWORD writeLow;    // the last write, a FILETIME
    DWORD writeHigh;
};

struct FailedPictures {
    int count;
    FailedPicture pictures[MaxRememberedFailures];
};

// A picture's mark in PictureCycle.failed.
enum {
    PictureNotFailed = 0,
    PictureFailedNow = 1,      // failed in this run
    PictureFailedBefore = 2    // remembered from an earlier run
};

// Marks PictureFailedBefore, in `failed` (count flags), each picture of a list of `count` (name
// keys `keys`, files `stamps`) that one of the `rememberedCount` records names with the same
// size and last write; how many were marked.
int MarkRememberedFailures(int count, const DWORD *keys, const PictureStamp *stamps, const FailedPicture *remembered,
                           int rememberedCount, BYTE *failed);

// The records to remember of a list's failed pictures, into `records` (at most `limit`), their
// number returned: those remembered before first, then those that failed in this run, each in
// the list's order.
int RememberedFailuresOf(int count, const DWORD *keys, const PictureStamp *stamps, const BYTE *failed,
                         FailedPicture *records, int limit);

// The list, read from the folders.

struct PictureCycle {
    int count;
    int chosen;        // the index of the settings' fileDial, or -1
    WCHAR *names;      // count names of PicturePathChars each, sorted (case ignored)
    BYTE *failed;      // count marks: PictureFailedNow or PictureFailedBefore for a picture not to be shown
    DWORD *keys;       // count name keys (PictureNameKey)
    PictureStamp *stamps;   // count files' sizes and last writes
    // The run: started in change slot startSlot, in round `round`, whose pictures still to
    // come then are `order` (orderCount indexes); `shown` (shownCount keys) were shown in that
    // round by earlier runs.
    long long startSlot;
    DWORD round;
    int *order;
    int orderCount;
    DWORD *shown;
    int shownCount;
};

enum {
    // The most files the picture changes through: a folder of 200,000 files costs no more
    // memory (5 MB of names) nor time than one of this many.
    MaxCyclePictures = 10000
};

// The files of "Image" the picture changes through: the user's own only when changeOwnOnly is
// set and the user has some, else the install folder's and the user's (a name in both once).
// Empty files are no pictures and are left out; of the rest, the first MaxCyclePictures the
// folders list are taken (the user's first). Empty (count 0) where the memory for them cannot
// be had.
void ReadPictureCycle(const Settings *settings, PictureCycle *cycle);
// The same with at most `limit` files (1 or more).
void ReadPictureCycleOf(const Settings *settings, int limit, PictureCycle *cycle);
void ReleasePictureCycle(PictureCycle *cycle);
const WCHAR *CyclePictureName(const PictureCycle *cycle, int index);

// Starts the run of a cycle that was read, in the change slot of `start`: from `place`, or
// with NULL from a new round 0 led by the chosen picture (what the render tool draws, from
// the round's start it is given).
void StartPictureCycle(PictureCycle *cycle, const SlideshowPlace *place, const Settings *settings,
                       const SYSTEMTIME *start);
// The picture clock `clockIndex` shows at `time`: the run's picture as many places on as
// changes came since its start, plus the clock's index (clock k shows the picture k places
// on). -1 when there is none.
int CyclePictureAt(const PictureCycle *cycle, const SYSTEMTIME *time, DWORD changeEvery, int clockIndex);
// The place to save once every clock of `clockCount` has shown its picture at `time`.
void CyclePlaceAt(const PictureCycle *cycle, const SYSTEMTIME *time, DWORD changeEvery, int clockCount,
                  const WCHAR *fileDial, SlideshowPlace *place);

// The user's failed pictures (the Slideshow key's "failed", REG_BINARY of FailedPicture
// records): the load marks those of `cycle` (PictureFailedBefore) and gives how many; the
// save keeps what RememberedFailuresOf gives (ERROR_SUCCESS or the Win32 error code). A value
// not of its type, or not a whole number of records, is none.
int LoadCycleFailures(PictureCycle *cycle);
DWORD SaveCycleFailures(const PictureCycle *cycle);
void LoadFailedPictures(FailedPictures *failures);
DWORD SaveFailedPictures(const FailedPictures *failures);

// The user's saved place (HKEY_CURRENT_USER, the settings' key, sub-key "Slideshow": "round",
// "shown" and "chosen"); an empty place (round 0, nothing shown, no chosen picture) where
// there is none or a value is not of its type and size. The save returns ERROR_SUCCESS or
// the first failure's Win32 error code.
extern const WCHAR slideshowKeyName[];   // "Slideshow"
void LoadSlideshowPlace(SlideshowPlace *place);
DWORD SaveSlideshowPlace(const SlideshowPlace *place);

// Whether the middle picture changes for these settings at all: a change every so many
// minutes, full screen (the preview shows the chosen picture only), and a picture policy that
// names a full path fixes the picture too.
BOOL PictureChanges(const Settings *settings, BOOL fullScreen);

// What clock `clockIndex` shows at `time`: the settings' look with that slot's picture (where
// it changes and the cycle has one to show) and, with showDate, the date line of the user's
// locale, its text drawn in `typeface`. cycle may be NULL (the chosen picture).
void ClockLookAt(const Settings *settings, const ClockTypeface *typeface, const PictureCycle *cycle, BOOL fullScreen,
                 const SYSTEMTIME *time, int clockIndex, ClockLook *look);
// The same for a picture of the cycle already chosen (CyclePictureAt), `pictureIndex`; -1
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
