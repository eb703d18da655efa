#include "settings/string_table.h"

#include <stdlib.h>

#include "resources/resource.h"

namespace {

LANGID chosenLanguage = 0;   // 0 until ResourceLanguage first chooses
LANGID requestedLanguage = 0;

const LPCWSTR StringResources = MAKEINTRESOURCEW(6);   // RT_STRING, whatever UNICODE says
const LPCWSTR DialogResources = MAKEINTRESOURCEW(5);   // RT_DIALOG

enum { MaxLanguages = 64 };

struct LanguageList {
    LANGID languages[MaxLanguages];
    size_t count;
};

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR parameter)
{
    LanguageList *list = (LanguageList *)parameter;
    if (list->count < MaxLanguages)
        list->languages[list->count++] = language;
    return TRUE;
}

// The languages of the module: those of the string block that holds the product's name.
void ModuleLanguages(HINSTANCE instance, LanguageList *list)
{
    list->count = 0;
    EnumResourceLanguagesW(instance, StringResources, MAKEINTRESOURCEW(IDS_PRODUCT_NAME / 16 + 1),
                           AddLanguage, (LONG_PTR)list);
}

// The UI languages the resource loader would try for this thread, best first: the thread's
// own, the user's, the system's.
void PreferredLanguages(LanguageList *list)
{
    list->count = 0;
    WCHAR names[512];
    ULONG count = 0;
    ULONG chars = ARRAYSIZE(names);
    if (GetThreadPreferredUILanguages(MUI_LANGUAGE_ID | MUI_MERGE_USER_FALLBACK | MUI_MERGE_SYSTEM_FALLBACK, &count,
                                      names, &chars)
        && chars <= ARRAYSIZE(names)) {
        // Hexadecimal ids ("0407"), each ended by a null, the list by another.
        for (const WCHAR *name = names; name < names + chars && *name != L'\0' && list->count < MaxLanguages;
             name += wcslen(name) + 1)
            list->languages[list->count++] = (LANGID)wcstoul(name, NULL, 16);
    }
    if (list->count == 0)
        list->languages[list->count++] = GetUserDefaultUILanguage();
}

// String `id`'s characters in the block of `language`, or NULL; `length` receives their number.
const WCHAR *FindString(HINSTANCE instance, UINT id, LANGID language, int *length)
{
    HRSRC found = FindResourceExW(instance, StringResources, MAKEINTRESOURCEW(id / 16 + 1),
                                  language);
    if (found == NULL)
        return NULL;
    const WCHAR *block = (const WCHAR *)LockResource(LoadResource(instance, found));
    DWORD size = SizeofResource(instance, found) / sizeof(WCHAR);
    if (block == NULL)
        return NULL;
    // Sixteen strings, each its length and then its characters.
    DWORD at = 0;
    for (UINT i = 0; i < id % 16; ++i) {
        if (at >= size)
            return NULL;
        at += 1 + block[at];
    }
    if (at >= size || block[at] == 0 || at + 1 + block[at] > size)
        return NULL;
    *length = block[at];
    return block + at + 1;
}

}   // namespace

LANGID ChooseResourceLanguage(const LANGID *preferred, size_t preferredCount, const LANGID *available,
                              size_t availableCount)
{
    for (size_t p = 0; p < preferredCount; ++p) {
        for (size_t a = 0; a < availableCount; ++a)
            if (available[a] == preferred[p])
                return available[a];
        for (size_t a = 0; a < availableCount; ++a)
            if (PRIMARYLANGID(available[a]) == PRIMARYLANGID(preferred[p]) && PRIMARYLANGID(preferred[p]) != LANG_NEUTRAL)
                return available[a];
    }
    return FallbackResourceLanguage;
}

LANGID ResourceLanguage(HINSTANCE instance)
{
    if (requestedLanguage != 0)
        return requestedLanguage;
    if (chosenLanguage == 0) {
        LanguageList preferred, available;
        PreferredLanguages(&preferred);
        ModuleLanguages(instance, &available);
        chosenLanguage = ChooseResourceLanguage(preferred.languages, preferred.count, available.languages,
                                                available.count);
    }
    return chosenLanguage;
}

void SetResourceLanguage(LANGID language)
{
    requestedLanguage = language;
}

void LoadResourceTextInLanguage(HINSTANCE instance, UINT id, LANGID language, WCHAR *text, int chars)
{
    if (chars <= 0)
        return;
    text[0] = L'\0';
    int length = 0;
    const WCHAR *found = FindString(instance, id, language, &length);
    if (found == NULL && language != FallbackResourceLanguage)
        found = FindString(instance, id, FallbackResourceLanguage, &length);
    if (found == NULL)
        return;
    if (length > chars - 1)
        length = chars - 1;
    memcpy(text, found, length * sizeof(WCHAR));
    text[length] = L'\0';
}

void LoadResourceTextW(HINSTANCE instance, UINT id, WCHAR *text, int chars)
{
    LoadResourceTextInLanguage(instance, id, ResourceLanguage(instance), text, chars);
}

LPCDLGTEMPLATEW LoadDialogTemplateInLanguage(HINSTANCE instance, UINT id, LANGID language)
{
    HRSRC found = FindResourceExW(instance, DialogResources, MAKEINTRESOURCEW(id), language);
    if (found == NULL && language != FallbackResourceLanguage)
        found = FindResourceExW(instance, DialogResources, MAKEINTRESOURCEW(id), FallbackResourceLanguage);
    if (found == NULL)
        return NULL;
    return (LPCDLGTEMPLATEW)LockResource(LoadResource(instance, found));
}

LPCDLGTEMPLATEW LoadDialogTemplate(HINSTANCE instance, UINT id)
{
    return LoadDialogTemplateInLanguage(instance, id, ResourceLanguage(instance));
}
