// The organization's policies over the user's settings: read only, the machine's first.
#include "settings/settings.h"

#include <strsafe.h>
#include <wchar.h>

#include "render/picture_path.h"
#include "settings/setting_values.h"

BOOL IsFullPicturePath(const WCHAR *name)
{
    BOOL drive = ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z')) && name[1] == L':'
        && name[2] == L'\\';
    BOOL share = FALSE;
    if (name[0] == L'\\' && name[1] == L'\\') {
        // \\server\share\ and then the file (in a folder of the share or not).
        const WCHAR *serverEnd = wcschr(name + 2, L'\\');
        const WCHAR *shareEnd = serverEnd != NULL ? wcschr(serverEnd + 1, L'\\') : NULL;
        share = serverEnd != NULL && serverEnd > name + 2 && shareEnd != NULL && shareEnd > serverEnd + 1;
    }
    if (!drive && !share)
        return FALSE;
    // No part that climbs out of a folder, and a file name at the end.
    for (const WCHAR *part = name; (part = wcsstr(part, L"\\..")) != NULL; ++part) {
        if (part[3] == L'\\' || part[3] == L'\0')
            return FALSE;
    }
    const WCHAR *last = wcsrchr(name, L'\\');
    return last != NULL && last[1] != L'\0' && wcschr(name + 2, L'/') == NULL;
}

BOOL IsPolicyPictureName(const WCHAR *name)
{
    return name[0] != L'\0' && (IsPlainFileName(name) || IsFullPicturePath(name));
}

// A policy number: a 4-byte REG_DWORD, as the user's numbers are read, within the value's range.
static BOOL ReadPolicyDword(HKEY key, const SettingValue *value, DWORD *number)
{
    DWORD data = 0;
    if (!QueryDwordValue(key, value->name, &data) || data < value->minimum || data > value->maximum)
        return FALSE;
    *number = data;
    return TRUE;
}

// Applies the valid values of one policy key to the fields no policy fixed yet.
static void ApplyPolicyKey(HKEY root, Settings *settings)
{
    HKEY key = NULL;
    // Reading is all this does; Group Policy writes the machine's key in the 64-bit view.
    if (RegOpenKeyExW(root, policyKeyPath, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    for (const SettingValue &value : settingValues) {
        if (settings->managed & value.managed)
            continue;
        if (value.type == REG_SZ) {
            WCHAR text[SettingsTextChars];
            if (!QueryStringValue(key, value.name, text) || (value.policyText != NULL && !value.policyText(text)))
                continue;
            StringCchCopyW(SettingText(settings, &value), SettingsTextChars, text);
        } else {
            DWORD number = 0;
            if (!ReadPolicyDword(key, &value, &number))
                continue;
            *SettingNumber(settings, &value) = number;
        }
        settings->managed |= value.managed;
    }
    RegCloseKey(key);
}

void ApplyPolicies(Settings *settings)
{
    settings->managed = 0;
    ApplyPolicyKey(HKEY_LOCAL_MACHINE, settings);
    ApplyPolicyKey(HKEY_CURRENT_USER, settings);
}
