// The values the settings are stored in, by name and type: the user's under
// HKEY_CURRENT_USER\Software\Morvell\Tickabee, and an administrator's policies of the same
// names under Software\Policies\Morvell\Tickabee. The administrative template describes each.
#pragma once
#include <windows.h>

struct SettingValue {
    const WCHAR *name;
    DWORD type;       // REG_SZ or REG_DWORD
    DWORD minimum;    // REG_DWORD: the numbers that mean something of their own (others: the default)
    DWORD maximum;
    DWORD managed;    // its Managed* bit of Settings.managed
};

enum {
    SettingValueCount = 11
};

// fileDial, fileBack, baseColor, text, monitors, shift, dimAfter, changeEvery, changeOwnOnly,
// showDate, showHomePage.
extern const SettingValue settingValues[SettingValueCount];

// The policy key's path, under HKEY_LOCAL_MACHINE (the machine's) and HKEY_CURRENT_USER (the
// user's): "Software\Policies\Morvell\Tickabee".
extern const WCHAR policyKeyPath[];
