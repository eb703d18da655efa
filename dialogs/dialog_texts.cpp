// The dialogs' lines that are put together from the string table's texts.
#include "dialogs/dialogs.h"

#include <strsafe.h>

#include "resources/resource.h"
#include "settings/string_table.h"

void FormatVersionLine(WCHAR *destination, size_t chars, const WCHAR *product, const WCHAR *versionWord,
                       const WCHAR *version)
{
    StringCchCopyW(destination, chars, product);
    StringCchCatW(destination, chars, versionWord);
    StringCchCatW(destination, chars, version);
}

void FormatSaveFailure(HINSTANCE instance, WCHAR *destination, size_t chars, DWORD error)
{
    WCHAR reason[SaveFailureTextChars];
    reason[0] = L'\0';
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                                  reason, ARRAYSIZE(reason), NULL);
    // The system's text ends in a line break, which the box would show as an empty line.
    while (length > 0 && (reason[length - 1] == L'\r' || reason[length - 1] == L'\n' || reason[length - 1] == L' '))
        reason[--length] = L'\0';
    if (length == 0) {
        // The table's text takes the number and nothing else.
        WCHAR numberText[SaveFailureTextChars];
        LoadResourceTextW(instance, IDS_SAVE_ERROR_NUMBER, numberText, ARRAYSIZE(numberText));
        StringCchPrintfW(reason, ARRAYSIZE(reason), numberText, (unsigned long)error);
    }
    WCHAR sentence[SaveFailureTextChars];
    LoadResourceTextW(instance, IDS_SAVE_FAILED, sentence, ARRAYSIZE(sentence));
    StringCchPrintfW(destination, chars, L"%s\r\n\r\n%s", sentence, reason);
}
