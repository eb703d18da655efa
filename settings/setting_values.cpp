#include "settings/setting_values.h"

#include "settings/settings.h"

const WCHAR policyKeyPath[] = L"Software\\Policies\\Morvell\\Tickabee";

const SettingValue settingValues[SettingValueCount] = {
    {L"fileDial", REG_SZ, 0, 0},
    {L"fileBack", REG_SZ, 0, 0},
    {L"baseColor", REG_DWORD, 0, 0xFFFFFF},
    {L"text", REG_SZ, 0, 0},
    {L"monitors", REG_DWORD, MonitorsEvery, MonitorsMainOnly},
    {L"shift", REG_DWORD, ShiftStill, ShiftMove},
    {L"dimAfter", REG_DWORD, 0, MaxDimAfterMinutes},
};
