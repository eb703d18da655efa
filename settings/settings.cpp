#include "settings/settings.h"

#include <strsafe.h>

const WCHAR settingsKeyPath[] = L"Software\\Morvell\\Tickabee";
const WCHAR installPathValueName[] = L"Install path";
const COLORREF defaultBaseColor = 0xFF8000;

static const WCHAR defaultFileBack[] = L"31.bmp";
static const WCHAR defaultFileDial[] = L"01.bmp";
static const WCHAR defaultText[] = L"Hello Baby!";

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
    StringCchCopyW(settings->fileBack, ARRAYSIZE(settings->fileBack), defaultFileBack);
    StringCchCopyW(settings->fileDial, ARRAYSIZE(settings->fileDial), defaultFileDial);
    StringCchCopyW(settings->text, ARRAYSIZE(settings->text), defaultText);
    settings->baseColor = defaultBaseColor;
    settings->monitors = MonitorsEvery;
    settings->shift = ShiftMove;
    settings->dimAfter = 0;
    settings->changeEvery = 0;
    settings->changeOwnOnly = ChangeOwnOnly;
    settings->showDate = DateHidden;
    settings->showHomePage = HomePageShown;
    // The defaults are no policy's.
    settings->managed = 0;
}

// The user's own values over the defaults, each on its own.
static void LoadUserValues(Settings *settings)
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;

    // As for "monitors", only a REG_DWORD of 4 bytes is a colour: a shorter one would read as black.
    DWORD color = 0;
    if (QueryDwordValue(key, L"baseColor", &color))
        settings->baseColor = ColorFromStoredValue(color);

    QueryStringValue(key, L"text", settings->text);
    QueryStringValue(key, L"fileBack", settings->fileBack);
    QueryStringValue(key, L"fileDial", settings->fileDial);
    // Only 1 asks for the main monitor alone; any other number means every monitor.
    DWORD monitors = MonitorsEvery;
    if (QueryDwordValue(key, L"monitors", &monitors) && monitors == MonitorsMainOnly)
        settings->monitors = MonitorsMainOnly;
    // Each of these as a 4-byte REG_DWORD only; any other type or size keeps the default.
    DWORD shift = ShiftMove;
    if (QueryDwordValue(key, L"shift", &shift))
        settings->shift = ShiftFromStoredValue(shift);
    DWORD dimAfter = 0;
    if (QueryDwordValue(key, L"dimAfter", &dimAfter))
        settings->dimAfter = DimAfterFromStoredValue(dimAfter);
    DWORD changeEvery = 0;
    if (QueryDwordValue(key, L"changeEvery", &changeEvery))
        settings->changeEvery = ChangeEveryFromStoredValue(changeEvery);
    DWORD changeOwnOnly = ChangeOwnOnly;
    if (QueryDwordValue(key, L"changeOwnOnly", &changeOwnOnly))
        settings->changeOwnOnly = ChangeOwnOnlyFromStoredValue(changeOwnOnly);
    DWORD showDate = DateHidden;
    if (QueryDwordValue(key, L"showDate", &showDate))
        settings->showDate = ShowDateFromStoredValue(showDate);
    DWORD showHomePage = HomePageShown;
    if (QueryDwordValue(key, L"showHomePage", &showHomePage))
        settings->showHomePage = ShowHomePageFromStoredValue(showHomePage);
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
    DWORD managed = settings->managed;
    if (!(managed & ManagedBaseColor))
        KeepFirstFailure(WriteDwordValue(key, L"baseColor", settings->baseColor), &result);
    if (!(managed & ManagedText))
        KeepFirstFailure(WriteStringValue(key, L"text", settings->text), &result);
    if (!(managed & ManagedFileBack))
        KeepFirstFailure(WriteStringValue(key, L"fileBack", settings->fileBack), &result);
    if (!(managed & ManagedFileDial))
        KeepFirstFailure(WriteStringValue(key, L"fileDial", settings->fileDial), &result);
    if (!(managed & ManagedMonitors))
        KeepFirstFailure(WriteDwordValue(key, L"monitors", settings->monitors), &result);
    if (!(managed & ManagedShift))
        KeepFirstFailure(WriteDwordValue(key, L"shift", settings->shift), &result);
    if (!(managed & ManagedDimAfter))
        KeepFirstFailure(WriteDwordValue(key, L"dimAfter", settings->dimAfter), &result);
    if (!(managed & ManagedChangeEvery))
        KeepFirstFailure(WriteDwordValue(key, L"changeEvery", settings->changeEvery), &result);
    if (!(managed & ManagedChangeOwnOnly))
        KeepFirstFailure(WriteDwordValue(key, L"changeOwnOnly", settings->changeOwnOnly), &result);
    if (!(managed & ManagedShowDate))
        KeepFirstFailure(WriteDwordValue(key, L"showDate", settings->showDate), &result);
    if (!(managed & ManagedShowHomePage))
        KeepFirstFailure(WriteDwordValue(key, L"showHomePage", settings->showHomePage), &result);
    RegCloseKey(key);
    return (DWORD)result;
}
