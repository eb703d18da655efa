// Every setting described once: the registry value it is stored in (by name and type), its
// default, what a user's stored value and a policy's stand for, the record's field that holds
// it and the options dialog's control that shows it. Loading, saving, the policies, the
// dialog's managed controls and its fill and store all loop over this table: a new setting is
// one row (and its field, its Managed* bit and its control in the dialog's template).
//
// The user's values are under HKEY_CURRENT_USER\Software\Morvell\Tickabee, an administrator's
// policies of the same names under Software\Policies\Morvell\Tickabee; the administrative
// template describes each.
//
// One name for each setting from the registry to the pixels: the value's name is the record's
// field's (Settings). The clock's look (ClockLook), which knows nothing of the registry, keeps
// names of its own for three of them, and only ClockLookFromSettings moves them across:
//   fileDial  -> ClockLook.pictureName     (the middle picture, a file of "Image")
//   fileBack  -> ClockLook.wallpaperName   (the tiled wallpaper, a file of "Wall paper")
//   text      -> ClockLook.caption         (the line of text on the dial)
//   baseColor -> ClockLook.baseColor
// and wallpaperFit keeps its name there.
// The others are the host's, read from the record itself.
#pragma once
#include <windows.h>

#include <stddef.h>

// How the options dialog shows a setting and takes the user's choice of it.
enum SettingControlKind {
    SettingEdit = 1,        // the text of an edit control
    SettingPictureList,     // the selected name of a thumbnail list (a list of the picture folders)
    SettingColorButton,     // the colour the button's swatch shows, chosen with the colour chooser
    SettingCheckBox,        // checked for `checked`, unchecked for `unchecked`
    SettingMinutes,         // a drop-down of minutes: `choices`, and a stored number of others added
    SettingChoices          // a drop-down of fixed texts: item i, `itemTexts[i]`, stands for the number i
};

struct SettingControl {
    int kind;               // a SettingControlKind
    int id;                 // the control
    int second;             // a control disabled with it when a policy fixes the setting; 0: none
    DWORD checked;          // SettingCheckBox: the value a checked box stands for
    DWORD unchecked;        // and an unchecked one
    const DWORD *choices;   // SettingMinutes: the drop-down's minutes (0: never), in order
    int choiceCount;
    UINT neverText;         // SettingMinutes: the item for 0
    UINT oneText;           // the item for 1 minute, or 0 to use manyText
    UINT manyText;          // a format with one %lu
    const UINT *itemTexts;  // SettingChoices: the string of each item (choiceCount of them)
};

struct SettingValue {
    const WCHAR *name;      // the value's name, and the record's field's
    DWORD type;             // REG_SZ or REG_DWORD
    DWORD minimum;          // REG_DWORD: the numbers that mean something of their own, all a
    DWORD maximum;          // policy may give (a user's others stand for what fromStored says)
    DWORD managed;          // its Managed* bit of Settings.managed
    size_t field;           // offsetof(Settings, ...): a WCHAR[SettingsTextChars] for REG_SZ, a DWORD else
    const WCHAR *defaultText;     // REG_SZ: the default
    DWORD defaultNumber;          // REG_DWORD: the default
    DWORD (*fromStored)(DWORD);   // REG_DWORD: what a user's stored number stands for
    BOOL (*policyText)(const WCHAR *text);   // REG_SZ: whether a policy's text is valid; NULL: any
    SettingControl control;       // how the options dialog shows it
};

enum {
    SettingValueCount = 14
};

// fileDial, fileBack, baseColor, text, monitors, shift, dimAfter, changeEvery, changeOwnOnly,
// showDate, showHomePage, style, dialSize, wallpaperFit.
extern const SettingValue settingValues[SettingValueCount];

// The policy key's path, under HKEY_LOCAL_MACHINE (the machine's) and HKEY_CURRENT_USER (the
// user's): "Software\Policies\Morvell\Tickabee".
extern const WCHAR policyKeyPath[];

struct Settings;
// A row's field in a record, to write: its text (REG_SZ rows) or its number (REG_DWORD rows);
// and to read.
WCHAR *SettingText(Settings *settings, const SettingValue *value);
DWORD *SettingNumber(Settings *settings, const SettingValue *value);
const WCHAR *SettingTextOf(const Settings *settings, const SettingValue *value);
DWORD SettingNumberOf(const Settings *settings, const SettingValue *value);
