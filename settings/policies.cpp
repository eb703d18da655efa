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

// A policy number: a 4-byte REG_DWORD, as the user's numbers are read, within the value's range.
static BOOL ReadPolicyDword(HKEY key, const SettingValue *value, DWORD *number)
{
    DWORD data = 0;
    if (!QueryDwordValue(key, value->name, &data) || data < value->minimum || data > value->maximum)
        return FALSE;
    *number = data;
    return TRUE;
}

// The field a setting's value goes into: a string field or a number field.
struct PolicyField {
    WCHAR *text;      // a string field, or NULL
    DWORD *number;    // a number field, or NULL
};

static PolicyField FieldOf(Settings *settings, DWORD managedBit)
{
    PolicyField field;
    ZeroMemory(&field, sizeof(field));
    switch (managedBit) {
    case ManagedFileDial:  field.text = settings->fileDial; break;
    case ManagedFileBack:  field.text = settings->fileBack; break;
    case ManagedBaseColor: field.number = &settings->baseColor; break;
    case ManagedText:      field.text = settings->text; break;
    case ManagedMonitors:  field.number = &settings->monitors; break;
    case ManagedShift:     field.number = &settings->shift; break;
    case ManagedDimAfter:  field.number = &settings->dimAfter; break;
    case ManagedChangeEvery:   field.number = &settings->changeEvery; break;
    case ManagedChangeOwnOnly: field.number = &settings->changeOwnOnly; break;
    case ManagedShowDate:      field.number = &settings->showDate; break;
    case ManagedShowHomePage:  field.number = &settings->showHomePage; break;
    default:               break;
    }
    return field;
}

// Applies the valid values of one policy key to the fields no policy fixed yet.
static void ApplyPolicyKey(HKEY root, Settings *settings)
{
    HKEY key = NULL;
    // Reading is all this does; Group Policy writes the machine's key in the 64-bit view.
    if (RegOpenKeyExW(root, policyKeyPath, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < SettingValueCount; ++i) {
        const SettingValue *value = &settingValues[i];
        PolicyField field = FieldOf(settings, value->managed);
        if (settings->managed & value->managed)
            continue;
        if (field.text != NULL) {
            WCHAR text[SettingsTextChars];
            if (!QueryStringValue(key, value->name, text))
                continue;
            // A picture: a plain name of the picture folders, or a full path of the administrator's;
            // an empty one names no picture and is no policy.
            BOOL picture = value->managed == ManagedFileDial || value->managed == ManagedFileBack;
            if (picture && (text[0] == L'\0' || (!IsPlainFileName(text) && !IsFullPicturePath(text))))
                continue;
            StringCchCopyW(field.text, SettingsTextChars, text);
        } else if (field.number != NULL) {
            DWORD number = 0;
            if (!ReadPolicyDword(key, value, &number))
                continue;
            *field.number = number;
        } else {
            continue;
        }
        settings->managed |= value->managed;
    }
    RegCloseKey(key);
}

void ApplyPolicies(Settings *settings)
{
    settings->managed = 0;
    ApplyPolicyKey(HKEY_LOCAL_MACHINE, settings);
    ApplyPolicyKey(HKEY_CURRENT_USER, settings);
}
