// The saver's texts and dialogs in every language it carries, read from the built tickabee.scr
// as Windows reads them: every string and every dialog of the English resources is there in
// each language, with the same ids, the same controls in the same order with the same classes
// and styles, the same format placeholders, access keys unique within each dialog, and every
// text within the buffer the code reads it into. And the choice of the language to show.
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/process_state.h"
#include "resources/resource.h"
#include "dialogs/dialogs.h"
#include "settings/string_table.h"
#include "support/test_support.h"
#include "dialog_templates.h"

namespace {

const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Strings that are names, not words: the same in every language.
const UINT untranslated[] = {IDS_DESCRIPTION, IDS_PRODUCT_NAME, IDS_WINDOW_CLASS, IDS_VERSION, IDS_COPYRIGHT};

// The buffer each string is read into, terminator included, as the code declares it: `bytes`
// for an ANSI function (the language's own ANSI code page), else characters; the saver reads
// every text with the wide functions. `longest` is the number a placeholder %lu stands for at
// its longest (the dim and change choices' minutes).
const struct Buffer {
    UINT id;
    int size;
    bool bytes;
    unsigned long longest;
} buffers[] = {
    {IDS_DESCRIPTION, ResourceTextChars, false, 0},
    {IDS_PRODUCT_NAME, ResourceTextChars, false, 0},
    {IDS_WINDOW_CLASS, ResourceTextChars, false, 0},
    {IDS_VERSION, ResourceTextChars, false, 0},
    {IDS_COPYRIGHT, ResourceTextChars, false, 0},
    {IDS_CREDIT, 512, false, 0},                  // the about box's lines
    {IDS_VERSION_WORD, 100, false, 0},
    {IDS_NO_PASSWORD_LIBRARY, 256, false, 0},      // a fatal message
    {IDS_NO_PASSWORD_FUNCTION, 256, false, 0},
    {IDS_REGISTRY_DAMAGED, 256, false, 0},
    {IDS_GDIPLUS_FAILED, 256, false, 0},
    {IDS_WINDOW_FAILED, 256, false, 0},
    {IDS_SAVE_FAILED, SaveFailureTextChars, false, 0},
    {IDS_SAVE_ERROR_NUMBER, SaveFailureTextChars, false, 4294967295ul},
    {IDS_DIM_NEVER, 64, false, 0},                 // a drop-down item
    {IDS_DIM_AFTER_MINUTES, 64, false, 1440},
    {IDS_CHANGE_NEVER, 64, false, 0},
    {IDS_CHANGE_EVERY_MINUTE, 64, false, 0},
    {IDS_CHANGE_EVERY_MINUTES, 64, false, 1440},
    {IDS_ADD_FAILED, 256, false, 0},              // the own pictures' texts
    {IDS_REMOVE_QUESTION, 256, false, 0},
    {IDS_REMOVE_FAILED, 256, false, 0},
    {IDS_REMOVE_COMMAND, 256, false, 0},
    {IDS_FILTER_PICTURES, 256, false, 0},
    {IDS_FILTER_ALL_FILES, 256, false, 0},
    {IDS_ADD_PICTURES_TITLE, 256, false, 0},
    {IDS_ADD_WALLPAPERS_TITLE, 256, false, 0},
    {IDS_ADD_FOLDER_FAILED, 256, false, 0},
    {IDS_ADD_NAME_TOO_LONG, 256, false, 0},
    {IDS_ADD_ALREADY_THERE, 256, false, 0},
    {IDS_ADD_NOT_PICTURES, 256, false, 0},
    {IDS_ADD_TOO_LARGE, 256, false, 0},
    {IDS_ADD_UNREADABLE, 256, false, 0},
    {IDS_ADD_NOT_WRITTEN, 256, false, 0},
    // The style and dial-size drop-downs' items, read as the minutes' are.
    {IDS_STYLE_DIAL, 64, false, 0},
    {IDS_STYLE_PHOTO, 64, false, 0},
    {IDS_DIAL_SIZE_SMALL, 64, false, 0},
    {IDS_DIAL_SIZE_MEDIUM, 64, false, 0},
    {IDS_DIAL_SIZE_LARGE, 64, false, 0},
};

const UINT dialogIds[] = {IDD_OPTIONS, IDD_ABOUT};

// Every string of one language's table, by id.
std::map<UINT, std::wstring> Strings(HMODULE module, LANGID language, std::set<UINT> *blocks)
{
    std::map<UINT, std::wstring> strings;
    for (UINT block : *blocks) {
        HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(block), language);
        if (found == NULL)
            continue;
        const WCHAR *data = (const WCHAR *)LockResource(LoadResource(module, found));
        DWORD size = SizeofResource(module, found) / sizeof(WCHAR);
        DWORD at = 0;
        for (UINT i = 0; i < 16 && at < size; ++i) {
            WORD length = data[at];
            if (length > 0 && at + 1 + length <= size)
                strings[(block - 1) * 16 + i] = std::wstring(data + at + 1, length);
            at += 1 + length;
        }
    }
    return strings;
}

BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR parameter)
{
    if (IS_INTRESOURCE(name))
        ((std::set<UINT> *)parameter)->insert((UINT)(ULONG_PTR)name);
    return TRUE;
}

BOOL CALLBACK AddLanguageId(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR parameter)
{
    ((std::set<LANGID> *)parameter)->insert(language);
    return TRUE;
}

// The conversions of a printf format, in order ("%s", "%lu"); "%%" is none.
std::vector<std::wstring> Placeholders(const std::wstring &format)
{
    std::vector<std::wstring> found;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%')
            continue;
        size_t end = i + 1;
        while (end < format.size() && wcschr(L"-+ #0123456789.*hlLzjt", format[end]) != NULL)
            ++end;
        if (end < format.size() && format[end] == L'%' && end == i + 1) {
            i = end;
            continue;
        }
        found.push_back(format.substr(i, end + 1 - i));
        i = end;
    }
    return found;
}

// Controls whose text is shown as it stands (no access key is drawn): placeholders that the
// code replaces, bitmaps, and the dialog's own buttons and line that take none.
bool TakesAccessKey(const TemplateControl &control)
{
    if (control.text.empty() || control.text[0] == L'#' || control.text == L"Static")
        return false;
    if (control.id == IDOK || control.id == IDCANCEL || control.id == IDC_MANAGED)
        return false;
    DWORD type = control.style & 0x0F;
    return control.className == L"BUTTON" || (control.className == L"STATIC" && type <= SS_RIGHT);
}

class Translations : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryExW(BuildPath(L"tickabee.scr").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, (HMODULE)NULL);
        EnumResourceNamesW(module, MAKEINTRESOURCEW(6), AddName, (LONG_PTR)&blocks);
        ASSERT_FALSE(blocks.empty());
        englishStrings = Strings(module, english, &blocks);
        ASSERT_FALSE(englishStrings.empty());
    }
    void TearDown() override
    {
        if (module != NULL)
            FreeLibrary(module);
    }
    HMODULE module = NULL;
    std::set<UINT> blocks;
    std::map<UINT, std::wstring> englishStrings;
};

TEST_F(Translations, EveryStringBlockAndDialogIsInExactlyTheNineLanguages)
{
    std::set<LANGID> expected;
    for (const TranslatedLanguage &language : translatedLanguages)
        expected.insert(language.id);
    for (UINT block : blocks) {
        std::set<LANGID> found;
        EnumResourceLanguagesW(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(block), AddLanguageId, (LONG_PTR)&found);
        EXPECT_EQ(found, expected) << "string block " << block;
    }
    std::set<UINT> dialogs;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(5), AddName, (LONG_PTR)&dialogs);
    EXPECT_EQ(dialogs, std::set<UINT>(std::begin(dialogIds), std::end(dialogIds)));
    for (UINT id : dialogIds) {
        std::set<LANGID> found;
        EnumResourceLanguagesW(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(id), AddLanguageId, (LONG_PTR)&found);
        EXPECT_EQ(found, expected) << "dialog " << id;
    }
}

TEST_F(Translations, EveryLanguageHasEveryStringWithTheSamePlaceholders)
{
    std::set<UINT> table;
    for (const Buffer &buffer : buffers)
        table.insert(buffer.id);
    for (const auto &string : englishStrings)
        EXPECT_TRUE(table.count(string.first)) << "string " << string.first << " has no buffer in this test's table";
    for (const TranslatedLanguage &language : translatedLanguages) {
        SCOPED_TRACE(language.name);
        std::map<UINT, std::wstring> strings = Strings(module, language.id, &blocks);
        for (const auto &string : englishStrings) {
            auto found = strings.find(string.first);
            if (found == strings.end()) {
                ADD_FAILURE() << "no string " << string.first;
                continue;
            }
            EXPECT_EQ(Placeholders(found->second), Placeholders(string.second))
                << "string " << string.first << ": " << Utf8(found->second);
        }
        for (const auto &string : strings)
            EXPECT_TRUE(englishStrings.count(string.first)) << "string " << string.first << " is not in English";
        for (UINT id : untranslated)
            EXPECT_EQ(strings[id], englishStrings[id]) << "string " << id << " is a name";
    }
}

TEST_F(Translations, EveryStringFitsItsBufferInItsLanguagesCodePage)
{
    for (const TranslatedLanguage &language : translatedLanguages) {
        SCOPED_TRACE(language.name);
        UINT codePage = 0;
        ASSERT_GT(GetLocaleInfoW(MAKELCID(language.id, SORT_DEFAULT), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                 (LPWSTR)&codePage, sizeof(codePage) / sizeof(WCHAR)),
                  0);
        std::map<UINT, std::wstring> strings = Strings(module, language.id, &blocks);
        for (const Buffer &buffer : buffers) {
            std::wstring text = strings[buffer.id];
            if (buffer.longest != 0) {
                WCHAR formatted[1024];
                swprintf(formatted, ARRAYSIZE(formatted), text.c_str(), buffer.longest);
                text = formatted;
            }
            int size = (int)text.size();
            if (buffer.bytes) {
                BOOL lost = FALSE;
                size = WideCharToMultiByte(codePage, 0, text.c_str(), (int)text.size(), NULL, 0, NULL,
                                           codePage == CP_UTF8 ? NULL : &lost);
                // Shown through the ANSI functions, the text must be one the code page has.
                EXPECT_FALSE(lost) << "string " << buffer.id << " has characters code page " << codePage << " lacks";
            }
            EXPECT_LT(size, buffer.size) << "string " << buffer.id << ": " << Utf8(text);
        }
    }
}

TEST_F(Translations, EveryDialogHasTheSameControlsIdsAndStylesInEveryLanguage)
{
    for (UINT id : dialogIds) {
        DialogTemplate original = ReadDialogTemplate(module, id, english);
        ASSERT_TRUE(original.read) << "dialog " << id;
        for (const TranslatedLanguage &language : translatedLanguages) {
            SCOPED_TRACE(std::string(language.name) + ", dialog " + std::to_string(id));
            DialogTemplate dialog = ReadDialogTemplate(module, id, language.id);
            ASSERT_TRUE(dialog.read);
            EXPECT_EQ(dialog.style, original.style);
            EXPECT_EQ(dialog.exStyle, original.exStyle);
            EXPECT_EQ(dialog.pointSize, original.pointSize);
            EXPECT_EQ(dialog.font, original.font);
            EXPECT_FALSE(dialog.caption.empty());
            ASSERT_EQ(dialog.controls.size(), original.controls.size());
            for (size_t i = 0; i < dialog.controls.size(); ++i) {
                const TemplateControl &control = dialog.controls[i];
                const TemplateControl &model = original.controls[i];
                SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string((int)model.id));
                EXPECT_EQ(control.id, model.id);
                EXPECT_EQ(control.className, model.className);
                EXPECT_EQ(control.style, model.style);
                EXPECT_EQ(control.exStyle, model.exStyle);
                // Texts the code fills in or that are no words stay as they are.
                if (model.text.empty() || model.text[0] == L'#' || model.text == L"Static") {
                    EXPECT_EQ(control.text, model.text);
                } else {
                    EXPECT_FALSE(control.text.empty());
                }
                // Inside the dialog, as large as at least the smallest the language's layout allows.
                EXPECT_GT(control.cx, 0);
                EXPECT_GT(control.cy, 0);
                EXPECT_LE(control.x + control.cx, dialog.cx);
                // A drop-down's height is that of its open list, which may reach past the dialog.
                int closedHeight = control.className == L"COMBOBOX" ? 14 : control.cy;
                EXPECT_LE(control.y + closedHeight, dialog.cy);
            }
        }
    }
}

// The options dialog has one layout, the English one, in every language: the same size and
// every control in the same place at the same size, so that one layout is kept and tested.
TEST_F(Translations, TheOptionsDialogHasOneLayoutInEveryLanguage)
{
    DialogTemplate original = ReadDialogTemplate(module, IDD_OPTIONS, english);
    ASSERT_TRUE(original.read);
    for (const TranslatedLanguage &language : translatedLanguages) {
        SCOPED_TRACE(language.name);
        DialogTemplate dialog = ReadDialogTemplate(module, IDD_OPTIONS, language.id);
        ASSERT_TRUE(dialog.read);
        EXPECT_EQ(dialog.cx, original.cx);
        EXPECT_EQ(dialog.cy, original.cy);
        ASSERT_EQ(dialog.controls.size(), original.controls.size());
        for (size_t i = 0; i < dialog.controls.size(); ++i) {
            const TemplateControl &control = dialog.controls[i];
            const TemplateControl &model = original.controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string((int)model.id));
            EXPECT_EQ(control.x, model.x);
            EXPECT_EQ(control.y, model.y);
            EXPECT_EQ(control.cx, model.cx);
            EXPECT_EQ(control.cy, model.cy);
        }
    }
}

TEST_F(Translations, AccessKeysAreUniqueWithinEachDialogInEveryLanguage)
{
    for (UINT id : dialogIds) {
        DialogTemplate original = ReadDialogTemplate(module, id, english);
        for (const TranslatedLanguage &language : translatedLanguages) {
            SCOPED_TRACE(std::string(language.name) + ", dialog " + std::to_string(id));
            DialogTemplate dialog = ReadDialogTemplate(module, id, language.id);
            ASSERT_EQ(dialog.controls.size(), original.controls.size());
            std::map<WCHAR, std::wstring> keys;
            for (size_t i = 0; i < dialog.controls.size(); ++i) {
                const TemplateControl &control = dialog.controls[i];
                int count = 0, englishCount = 0;
                WCHAR key = AccessKey(control.text, &count);
                AccessKey(original.controls[i].text, &englishCount);
                EXPECT_LE(count, 1) << Utf8(control.text) << " has more than one access key";
                if (TakesAccessKey(original.controls[i]) && englishCount == 1) {
                    EXPECT_EQ(count, 1) << Utf8(control.text) << " has no access key, its English text has";
                }
                if (key == 0)
                    continue;
                // Japanese marks the key with a Latin letter after the text: "画像(&I)".
                EXPECT_TRUE((key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9') || key > 0x7F)
                    << Utf8(control.text);
                auto inserted = keys.insert(std::make_pair(key, control.text));
                EXPECT_TRUE(inserted.second) << Utf8(control.text) << " and " << Utf8(inserted.first->second)
                                             << " share an access key";
            }
        }
    }
}

// The loader's texts and templates: the language asked for, English where it has none.
TEST_F(Translations, TheLoaderReadsEachLanguageAndFallsBackToEnglish)
{
    for (const TranslatedLanguage &language : translatedLanguages) {
        SCOPED_TRACE(language.name);
        std::map<UINT, std::wstring> strings = Strings(module, language.id, &blocks);
        WCHAR text[256];
        LoadResourceTextInLanguage(module, IDS_REMOVE_COMMAND, language.id, text, ARRAYSIZE(text));
        EXPECT_EQ(std::wstring(text), strings[IDS_REMOVE_COMMAND]);
        // Cut to fit, with its terminator.
        WCHAR small[4];
        LoadResourceTextInLanguage(module, IDS_ADD_WALLPAPERS_TITLE, language.id, small, ARRAYSIZE(small));
        EXPECT_EQ(std::wstring(small), strings[IDS_ADD_WALLPAPERS_TITLE].substr(0, 3));
        LPCDLGTEMPLATEW dialog = LoadDialogTemplateInLanguage(module, IDD_ABOUT, language.id);
        HRSRC own = FindResourceExW(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(IDD_ABOUT), language.id);
        ASSERT_NE(own, (HRSRC)NULL);
        EXPECT_EQ((const void *)dialog, LockResource(LoadResource(module, own)));
    }
    // A language the saver does not have, and a string no language has.
    const LANGID korean = MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN);
    WCHAR text[256];
    LoadResourceTextInLanguage(module, IDS_DIM_NEVER, korean, text, ARRAYSIZE(text));
    EXPECT_EQ(std::wstring(text), englishStrings[IDS_DIM_NEVER]);
    EXPECT_NE(LoadDialogTemplateInLanguage(module, IDD_OPTIONS, korean), (LPCDLGTEMPLATEW)NULL);
    text[0] = L'x';
    LoadResourceTextInLanguage(module, 9999, korean, text, ARRAYSIZE(text));
    EXPECT_EQ(text[0], L'\0');
    EXPECT_EQ(LoadDialogTemplateInLanguage(module, 9999, english), (LPCDLGTEMPLATEW)NULL);
}

TEST(ResourceLanguageChoice, TheFirstPreferredLanguageTheModuleHasElseOneOfItsPrimaryLanguageElseEnglish)
{
    const LANGID de = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    const LANGID deAT = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN);
    const LANGID fr = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
    const LANGID frCA = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN);
    const LANGID ptBR = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
    const LANGID ptPT = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE);
    const LANGID ja = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    const LANGID ko = MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN);
    const LANGID enGB = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);
    const LANGID neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    const LANGID available[] = {de, english, fr, ja, ptBR};
    const struct Case {
        std::vector<LANGID> preferred;
        LANGID expected;
    } cases[] = {
        {{de}, de},
        {{ja}, ja},
        {{deAT}, de},            // another country's German
        {{frCA, de}, fr},        // the first language's own family before the second language
        {{ptPT}, ptBR},
        {{ko, fr}, fr},          // a language the saver lacks is passed over
        {{ko}, english},
        {{enGB}, english},
        {{}, english},
        {{neutral}, english},    // neutral names no language
        {{ko, neutral, ja}, ja},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ChooseResourceLanguage(c.preferred.data(), c.preferred.size(), available, ARRAYSIZE(available)),
                  c.expected)
            << "first preferred " << (c.preferred.empty() ? 0 : c.preferred[0]);
    }
    // A module with only English shows English whatever the user prefers.
    const LANGID onlyEnglish[] = {english};
    EXPECT_EQ(ChooseResourceLanguage(&de, 1, onlyEnglish, 1), english);
}

// The language the saver chooses by itself is the one this process's environment asks for:
// the test runs once in English and once under each language's locale (tests/translations.cmake).
TEST(ResourceLanguageChoice, TheProcessShowsTheLanguageOfItsUiLanguage)
{
    LANGID ui = GetUserDefaultUILanguage();
    // Under a locale the run asks for, Wine must have taken it (a locale glibc lacks gives
    // English without a word).
    WCHAR asked[16];
    if (GetEnvironmentVariableW(L"TICKABEE_TEST_UI_LANGUAGE", asked, ARRAYSIZE(asked)) > 0) {
        ASSERT_EQ(ui, (LANGID)wcstoul(asked, NULL, 16)) << "the process does not run in the locale it was given";
    }
    LANGID expected = english;
    for (const TranslatedLanguage &language : translatedLanguages)
        if (PRIMARYLANGID(language.id) == PRIMARYLANGID(ui))
            expected = language.id;
    SetResourceLanguage(0);
    EXPECT_EQ(ResourceLanguage(GetModuleHandleW(NULL)), expected) << "UI language " << ui;
    // Asked for one, the process shows it until asked to choose again.
    SetResourceLanguage(MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT));
    EXPECT_EQ(ResourceLanguage(GetModuleHandleW(NULL)), MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT));
    SetResourceLanguage(0);
    EXPECT_EQ(ResourceLanguage(GetModuleHandleW(NULL)), expected);
}

}   // namespace
