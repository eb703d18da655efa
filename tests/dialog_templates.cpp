#include "dialog_templates.h"

// A string or an ordinal of a template at `at`, which moves past it.
static std::wstring ReadNameOrOrdinal(const WORD *&at)
{
    if (*at == 0xFFFF) {
        WORD ordinal = at[1];
        at += 2;
        static const WCHAR *const classes[] = {L"BUTTON", L"EDIT", L"STATIC", L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};
        if (ordinal >= 0x80 && ordinal <= 0x85)
            return classes[ordinal - 0x80];
        return L"#" + std::to_wstring(ordinal);
    }
    std::wstring text((const WCHAR *)at);
    at += text.size() + 1;
    return text;
}

static const WORD *AlignToDword(const WORD *at, const void *start)
{
    size_t offset = (const BYTE *)at - (const BYTE *)start;
    return (const WORD *)((const BYTE *)start + ((offset + 3) & ~(size_t)3));
}

DialogTemplate ReadDialogTemplate(HMODULE module, UINT id, LANGID language)
{
    DialogTemplate dialog;
    HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(id), language);
    if (found == NULL)
        return dialog;
    const WORD *start = (const WORD *)LockResource(LoadResource(module, found));
    if (start == NULL || start[0] != 1 || start[1] != 0xFFFF)
        return dialog;
    const WORD *at = start + 2;
    at += 2;   // help id
    dialog.exStyle = *(const DWORD *)at;
    at += 2;
    dialog.style = *(const DWORD *)at;
    at += 2;
    WORD count = *at++;
    at += 2;   // x, y
    dialog.cx = (short)*at++;
    dialog.cy = (short)*at++;
    ReadNameOrOrdinal(at);   // menu
    ReadNameOrOrdinal(at);   // class
    dialog.caption = ReadNameOrOrdinal(at);
    if (dialog.style & (DS_SETFONT | DS_SHELLFONT)) {
        dialog.pointSize = *at++;
        at += 2;   // weight, italic and character set
        dialog.font = ReadNameOrOrdinal(at);
    }
    for (WORD i = 0; i < count; ++i) {
        at = AlignToDword(at, start);
        TemplateControl control;
        at += 2;   // help id
        control.exStyle = *(const DWORD *)at;
        at += 2;
        control.style = *(const DWORD *)at;
        at += 2;
        control.x = (short)*at++;
        control.y = (short)*at++;
        control.cx = (short)*at++;
        control.cy = (short)*at++;
        control.id = *(const DWORD *)at;
        at += 2;
        control.className = ReadNameOrOrdinal(at);
        control.text = ReadNameOrOrdinal(at);
        WORD extra = *at++;
        at = (const WORD *)((const BYTE *)at + extra);
        dialog.controls.push_back(control);
    }
    dialog.read = true;
    return dialog;
}

WCHAR AccessKey(const std::wstring &text, int *count)
{
    WCHAR key = 0;
    *count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        ++*count;
        key = (WCHAR)(ULONG_PTR)CharUpperW((LPWSTR)(ULONG_PTR)text[i + 1]);
    }
    return key;
}

std::string Utf8(const std::wstring &text)
{
    char bytes[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), bytes, sizeof(bytes), NULL, NULL);
    return std::string(bytes, length > 0 ? length : 0);
}
