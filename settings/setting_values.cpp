#include "settings/setting_values.h"

#include "settings/settings.h"

const WCHAR policyKeyPath[] = L"Software\\Policies\\Morvell\\Tickabee";

const SettingValue settingValues[SettingValueCount] = {
    {L"fileDial", REG_SZ, 0, 0, ManagedFileDial},
    {L"fileBack", REG_SZ, 0, 0, ManagedFileBack},
    {L"baseColor", REG_DWORD, 0, 0xFFFFFF, ManagedBaseColor},
    {L"text", REG_SZ, 0, 0, ManagedText},
    {L"monitors", REG_DWORD, MonitorsEvery, MonitorsMainOnly, ManagedMonitors},
    {L"shift", REG_DWORD, ShiftStill, ShiftMove, ManagedShift},
    {L"dimAfter", REG_DWORD, 0, MaxDimAfterMinutes, ManagedDimAfter},
    {L"changeEvery", REG_DWORD, 0, MaxChangeEveryMinutes, ManagedChangeEvery},
    {L"changeOwnOnly", REG_DWORD, ChangeAllPictures, ChangeOwnOnly, ManagedChangeOwnOnly},
    {L"showDate", REG_DWORD, DateHidden, DateShown, ManagedShowDate},
    {L"showHomePage", REG_DWORD, HomePageHidden, HomePageShown, ManagedShowHomePage},
};
