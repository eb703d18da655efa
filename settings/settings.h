// The settings record and its registry persistence.
#pragma once
#include <windows.h>

#include "render/clock.h"

enum {
    SettingsTextChars = ClockTextChars,                      // 260: every string field, terminator included
    SettingsTextBytes = SettingsTextChars * sizeof(WCHAR)    // 520: what a string value holds at most
};

// Where the full-screen clock goes when there are several monitors.
enum {
    MonitorsEvery = 0,      // a clock on every monitor (also for any stored value but 1)
    MonitorsMainOnly = 1    // the clock on the main monitor only, the others black
};

// Whether the full-screen picture moves a little each minute.
enum {
    ShiftStill = 0,         // the picture keeps its place
    ShiftMove = 1           // it moves (the default, also for any stored value but 0)
};

enum {
    MaxDimAfterMinutes = 1440,   // the longest wait before dimming: a day
    MaxChangeEveryMinutes = 1440 // the longest time one middle picture stays: a day
};

// Whether the middle picture changes through the user's own pictures only (while they have some).
enum {
    ChangeAllPictures = 0,  // the install folder's pictures and the user's own
    ChangeOwnOnly = 1       // the user's own only (the default, also for any stored value but 0)
};

// Whether the dial shows the date.
enum {
    DateHidden = 0,         // no date (the default, also for any stored value but 1)
    DateShown = 1
};

// Whether the maker's home-page address shows during minute 7 of every hour (full screen only).
enum {
    HomePageHidden = 0,     // never (a stored 0)
    HomePageShown = 1       // the default, also for any stored value but 0
};

// The clock's style, and the photo style's dial size (ClockStyle*, DialSize* of render/photo_layout.h).
enum {
    StyleDial = 0,          // the dial over the wallpaper (the default, also for any stored value but 1)
    StylePhoto = 1,         // the middle picture over the whole monitor, the clock on a translucent dial
    DialSmall = 0,
    DialMedium = 1,         // the default, also for any stored value above 2
    DialLarge = 2
};

// How the wallpaper covers the screen: WallpaperTile (0, the default, also for any stored
// value but 1) repeats it at its own size; WallpaperFill (1) scales it to cover the monitor,
// centred (render/clock.h).

// The settings a policy of the organization's may fix, one bit each (Settings.managed).
enum {
    ManagedFileDial = 1 << 0,
    ManagedFileBack = 1 << 1,
    ManagedBaseColor = 1 << 2,
    ManagedText = 1 << 3,
    ManagedMonitors = 1 << 4,
    ManagedShift = 1 << 5,
    ManagedDimAfter = 1 << 6,
    ManagedChangeEvery = 1 << 7,
    ManagedChangeOwnOnly = 1 << 8,
    ManagedShowDate = 1 << 9,
    ManagedShowHomePage = 1 << 10,
    ManagedStyle = 1 << 11,
    ManagedDialSize = 1 << 12,
    ManagedWallpaperFit = 1 << 13
};

// User choices plus the install folder that holds "Wall paper" and "Image".
struct Settings {
    WCHAR installFolder[SettingsTextChars];
    WCHAR userFolder[SettingsTextChars];    // the user's own "Image" and "Wall paper"; empty when there is none
    WCHAR fileBack[SettingsTextChars];
    WCHAR fileDial[SettingsTextChars];
    WCHAR text[SettingsTextChars];
    COLORREF baseColor;
    DWORD monitors;         // MonitorsEvery or MonitorsMainOnly
    DWORD shift;            // ShiftMove or ShiftStill
    DWORD dimAfter;         // minutes of a run after which the clock dims; 0: never
    DWORD changeEvery;      // minutes each middle picture stays before the next; 0: never changes
    DWORD changeOwnOnly;    // ChangeOwnOnly or ChangeAllPictures
    DWORD showDate;         // DateShown or DateHidden
    DWORD showHomePage;     // HomePageShown or HomePageHidden
    DWORD style;            // StyleDial or StylePhoto
    DWORD dialSize;         // DialSmall, DialMedium or DialLarge: the photo style's dial
    DWORD wallpaperFit;     // WallpaperTile or WallpaperFill
    DWORD managed;          // Managed* bits: the settings a policy fixed (its value stands in the field)
};

extern const WCHAR settingsKeyPath[];        // "Software\Morvell\Tickabee", in both hives
extern const WCHAR installPathValueName[];   // "Install path" under HKEY_LOCAL_MACHINE
const COLORREF defaultBaseColor = 0xFF8000;  // azure

void SetDefaultSettings(Settings *settings);
// The install folder of the machine hive, trimmed (TrimInstallPath); 0 when there is none or
// it is not a usable folder (InstallFolderUsable), with `destination` left as it was.
int ReadInstallFolder(WCHAR *destination);   // destination holds SettingsTextChars

// The folder of the user's own pictures, %APPDATA%\Morvell\Tickabee (the user's roaming
// application data), which holds their "Image" and "Wall paper" once they add pictures;
// it need not exist yet. Returns 1 when the folder's path was found and fits, 0 otherwise
// (the destination, SettingsTextChars, is then empty).
int ReadUserFolder(WCHAR *destination);
// The defaults, then the user's values, then the policies (ApplyPolicies): what the clock shows.
void LoadSettings(Settings *settings);
// Writes the user values, each on its own, but those a policy fixes (settings->managed): a
// user cannot change those, and no write of them is attempted. Returns ERROR_SUCCESS when
// all were written, else the Win32 error code of the first that failed (the key's own, when
// it could not be created or opened for writing).
DWORD SaveSettings(const Settings *settings);

// The organization's policies: each valid value under the policy key of the machine
// (HKEY_LOCAL_MACHINE, in its 64-bit view on 64-bit Windows, where Group Policy writes it),
// else of the user (HKEY_CURRENT_USER), replaces its field and marks it managed. A value is
// valid as the user's are (its type and size), and in its range (settingValues); the two
// picture names may also be full paths (a drive's or a share's), which only policies can
// give (IsPolicyPictureName). The keys are only read.
void ApplyPolicies(Settings *settings);

// Whether `name` is a full path, a drive's ("C:\...") or a share's ("\\server\share\...").
BOOL IsFullPicturePath(const WCHAR *name);
// Whether a policy's picture is one: a plain name of the picture folders or a full path of the
// administrator's; an empty one names no picture.
BOOL IsPolicyPictureName(const WCHAR *name);

// The two readers every value goes through, the user's and the policies': a REG_SZ of at
// most SettingsTextBytes into a SettingsTextChars field, and a REG_DWORD of exactly 4 bytes.
// Anything else (missing, of another type or size) leaves the destination alone: FALSE.
BOOL QueryStringValue(HKEY key, const WCHAR *name, WCHAR *field);
BOOL QueryDwordValue(HKEY key, const WCHAR *name, DWORD *value);

// Pure helpers the registry code is built on.

// Copies a REG_SZ payload of `size` bytes into `destination` (SettingsTextChars):
// stops at the first null, and cuts a string with no null inside the data at
// SettingsTextChars - 1 characters. Returns FALSE, leaving the destination alone,
// when the data is larger than SettingsTextBytes.
BOOL CopyRegistryString(const BYTE *data, DWORD size, WCHAR *destination);

// The colour a stored "baseColor" stands for: its low 24 bits, 0x00BBGGRR.
COLORREF ColorFromStoredValue(DWORD value);

// What a stored "monitors" stands for: MonitorsMainOnly for 1, MonitorsEvery for anything else.
DWORD MonitorsFromStoredValue(DWORD value);

// What a stored "shift" stands for: ShiftStill for 0, ShiftMove for anything else.
DWORD ShiftFromStoredValue(DWORD value);

// What a stored "dimAfter" stands for: 1 to MaxDimAfterMinutes minutes as stored, anything
// else 0 (never).
DWORD DimAfterFromStoredValue(DWORD value);

// What a stored "changeEvery" stands for: 1 to MaxChangeEveryMinutes minutes as stored,
// anything else 0 (never).
DWORD ChangeEveryFromStoredValue(DWORD value);

// What a stored "changeOwnOnly" stands for: ChangeAllPictures for 0, ChangeOwnOnly for anything else.
DWORD ChangeOwnOnlyFromStoredValue(DWORD value);

// What a stored "showDate" stands for: DateShown for 1, DateHidden for anything else.
DWORD ShowDateFromStoredValue(DWORD value);

// What a stored "showHomePage" stands for: HomePageHidden for 0, HomePageShown for anything else.
DWORD ShowHomePageFromStoredValue(DWORD value);

// What a stored "style" stands for: StylePhoto for 1, StyleDial for anything else.
DWORD StyleFromStoredValue(DWORD value);

// What a stored "dialSize" stands for: 0, 1 and 2 as stored, DialMedium for anything else.
DWORD DialSizeFromStoredValue(DWORD value);

// What a stored "wallpaperFit" stands for: WallpaperFill for 1, WallpaperTile for anything else.
DWORD WallpaperFitFromStoredValue(DWORD value);

// Removes one trailing backslash, if there is one.
void TrimInstallPath(WCHAR *path);

// Whether a trimmed install path names a folder of its own: a drive's ("C:\Tickabee", or
// "C:" from "C:\") or a share's ("\\server\share"). Empty, relative ("Tickabee") and
// drive-relative ("C:Tickabee", "\Tickabee") paths would name a folder that depends on the
// current one: no install folder.
BOOL InstallFolderUsable(const WCHAR *path);

// What the clock draws for a settings record: its install folder, picture names, caption
// and colour.
void ClockLookFromSettings(const Settings *settings, const ClockTypeface *typeface, ClockLook *look);
