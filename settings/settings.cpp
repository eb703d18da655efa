#include "settings/settings.h"

#include <strsafe.h>

#include "settings/setting_values.h"

const WCHAR settingsKeyPath[] = L"Software\\Morvell\\Tickabee";
const WCHAR installPathValueName[] = L"Install path";

BOOL CopyRegistryString(const BYTE *data, DWORD size, WCHAR *destination)
{
    if (size > SettingsTextBytes)
        return FALSE;
    WCHAR buffer[SettingsTextChars];
    ZeroMemory(buffer, sizeof(buffer));
    CopyMemory(buffer, data, size);
    // A value stored without its terminator is cut inside the buffer.
    buffer[SettingsTextChars - 1] = L'\0';
    StringCchCopyW(destination, SettingsTextChars, buffer);
    return TRUE;
}

COLORREF ColorFromStoredValue(DWORD value)
{
    // The high byte would make GDI take the value for a palette entry (or nothing at all).
    return value & 0x00FFFFFF;
}

DWORD MonitorsFromStoredValue(DWORD value)
{
    // Only 1 asks for the main monitor alone; any other number means every monitor.
    return value == MonitorsMainOnly ? MonitorsMainOnly : MonitorsEvery;
}

DWORD ShiftFromStoredValue(DWORD value)
{
    return value == ShiftStill ? ShiftStill : ShiftMove;
}

DWORD DimAfterFromStoredValue(DWORD value)
{
    return value >= 1 && value <= MaxDimAfterMinutes ? value : 0;
}

DWORD ChangeEveryFromStoredValue(DWORD value)
{
    return value >= 1 && value <= MaxChangeEveryMinutes ? value : 0;
}

DWORD ChangeOwnOnlyFromStoredValue(DWORD value)
{
    return value == ChangeAllPictures ? ChangeAllPictures : ChangeOwnOnly;
}

DWORD ShowDateFromStoredValue(DWORD value)
{
    return value == DateShown ? DateShown : DateHidden;
}

DWORD ShowHomePageFromStoredValue(DWORD value)
{
    return value == HomePageHidden ? HomePageHidden : HomePageShown;
}

DWORD StyleFromStoredValue(DWORD value)
{
    return value == (DWORD)StylePhoto ? (DWORD)StylePhoto : (DWORD)StyleDial;
}

DWORD DialSizeFromStoredValue(DWORD value)
{
    return value <= (DWORD)DialLarge ? value : (DWORD)DialMedium;
}

DWORD WallpaperFitFromStoredValue(DWORD value)
{
    return value == WallpaperFill ? WallpaperFill : WallpaperTile;
}

void TrimInstallPath(WCHAR *path)
{
    size_t length = 0;
    if (FAILED(StringCchLengthW(path, SettingsTextChars, &length)) || length == 0)
        return;
    if (path[length - 1] == L'\\')
        path[length - 1] = L'\0';
}

static BOOL IsPathSeparator(WCHAR c)
{
    return c == L'\\' || c == L'/';
}

BOOL InstallFolderUsable(const WCHAR *path)
{
    WCHAR drive = path[0];
    BOOL letter = (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
    if (letter && path[1] == L':')
        return path[2] == L'\0' || IsPathSeparator(path[2]);
    // A share: two separators, then the server's name.
    return IsPathSeparator(path[0]) && IsPathSeparator(path[1]) && path[2] != L'\0' && !IsPathSeparator(path[2]);
}

BOOL QueryStringValue(HKEY key, const WCHAR *name, WCHAR *field)
{
    BYTE data[SettingsTextBytes];
    DWORD size = sizeof(data);
    DWORD type = REG_NONE;
    ZeroMemory(data, sizeof(data));
    if (RegQueryValueExW(key, name, NULL, &type, data, &size) != ERROR_SUCCESS)
        return FALSE;
    if (type != REG_SZ)
        return FALSE;
    return CopyRegistryString(data, size, field);
}

BOOL QueryDwordValue(HKEY key, const WCHAR *name, DWORD *value)
{
    DWORD data = 0;
    DWORD size = sizeof(data);
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, name, NULL, &type, (BYTE *)&data, &size) != ERROR_SUCCESS)
        return FALSE;
    if (type != REG_DWORD || size != sizeof(data))
        return FALSE;
    *value = data;
    return TRUE;
}

int ReadInstallFolder(WCHAR *destination)
{
    HKEY key = NULL;
    // Reading is all this needs; a standard user is refused wider access to the machine hive.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, settingsKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    WCHAR folder[SettingsTextChars];
    ZeroMemory(folder, sizeof(folder));
    BOOL read = QueryStringValue(key, installPathValueName, folder);
    RegCloseKey(key);
    if (!read)
        return 0;
    TrimInstallPath(folder);
    if (!InstallFolderUsable(folder))
        return 0;
    StringCchCopyW(destination, SettingsTextChars, folder);
    return 1;
}

void SetDefaultSettings(Settings *settings)
{
    for (const SettingValue &value : settingValues) {
        if (value.type == REG_SZ)
            StringCchCopyW(SettingText(settings, &value), SettingsTextChars, value.defaultText);
        else
            *SettingNumber(settings, &value) = value.defaultNumber;
    }
    // The defaults are no policy's.
    settings->managed = 0;
}

// The user's own values over the defaults, each on its own: a REG_SZ or a 4-byte REG_DWORD
// only (QueryStringValue, QueryDwordValue), any other type or size keeps the default.
static void LoadUserValues(Settings *settings)
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    for (const SettingValue &value : settingValues) {
        DWORD stored = 0;
        if (value.type == REG_SZ)
            QueryStringValue(key, value.name, SettingText(settings, &value));
        else if (QueryDwordValue(key, value.name, &stored))
            *SettingNumber(settings, &value) = value.fromStored(stored);
    }
    RegCloseKey(key);
}

void LoadSettings(Settings *settings)
{
    SetDefaultSettings(settings);
    LoadUserValues(settings);
    // Also before the options were ever saved: the organization's choices stand.
    ApplyPolicies(settings);
}

// Stores a string field as a REG_SZ of the whole field (what stored settings and their
// readers rely on), with zeros after the terminator: nothing of an earlier, longer
// text that the field's buffer still holds reaches the registry.
static LONG WriteStringValue(HKEY key, const WCHAR *name, const WCHAR *field)
{
    WCHAR data[SettingsTextChars];
    ZeroMemory(data, sizeof(data));
    StringCchCopyW(data, ARRAYSIZE(data), field);
    return RegSetValueExW(key, name, 0, REG_SZ, (const BYTE *)data, sizeof(data));
}

static LONG WriteDwordValue(HKEY key, const WCHAR *name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE *)&value, sizeof(value));
}

// Keeps the first failure of a series of registry writes.
static void KeepFirstFailure(LONG result, LONG *firstFailure)
{
    if (*firstFailure == ERROR_SUCCESS)
        *firstFailure = result;
}

DWORD SaveSettings(const Settings *settings)
{
    HKEY key = NULL;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, NULL, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, NULL, &key, NULL);
    if (result != ERROR_SUCCESS)
        return (DWORD)result;
    // Every value is written even after one failed: each stands on its own. What a policy
    // fixes is the organization's: the user's value of it is left as it is.
    for (const SettingValue &value : settingValues) {
        if (settings->managed & value.managed)
            continue;
        if (value.type == REG_SZ)
            KeepFirstFailure(WriteStringValue(key, value.name, SettingTextOf(settings, &value)), &result);
        else
            KeepFirstFailure(WriteDwordValue(key, value.name, SettingNumberOf(settings, &value)), &result);
    }
    RegCloseKey(key);
    return (DWORD)result;
}
