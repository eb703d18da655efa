// The languages the saver is translated into, and the dialog templates of a module as the
// resource compiler wrote them (DIALOGEX), read control by control, for the tests that compare
// one language's dialogs with another's.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The languages the saver is translated into, English first.
static const struct TranslatedLanguage {
    LANGID id;
    const char *name;
} translatedLanguages[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "en-US"},
    {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), "de-DE"},
    {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "fr-FR"},
    {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), "es-ES"},
    {MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN), "it-IT"},
    {MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH), "nl-NL"},
    {MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN), "pt-BR"},
    {MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT), "pl-PL"},
    {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), "ja-JP"},
};

// One control of a DIALOGEX template.
struct TemplateControl {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::wstring className;   // ordinals as their names
    std::wstring text;        // an ordinal (a bitmap's id) as "#id"
};

struct DialogTemplate {
    bool read = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short cx = 0, cy = 0;
    std::wstring caption;
    WORD pointSize = 0;
    std::wstring font;
    std::vector<TemplateControl> controls;
};

// The DIALOGEX template `id` of exactly `language` in `module` (no fallback); `read` is false
// when there is none.
DialogTemplate ReadDialogTemplate(HMODULE module, UINT id, LANGID language);

// The access key of a control's text ("&Image" -> I, "画像(&I)" -> I, upper case), 0 for none;
// `count` receives the number of single ampersands ("&&" is an ampersand shown).
WCHAR AccessKey(const std::wstring &text, int *count);

// A text as UTF-8, for GoogleTest's messages.
std::string Utf8(const std::wstring &text);
