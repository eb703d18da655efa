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

void FormatSaveFailure(HINSTANCE instance, char *destination, size_t bytes, DWORD error)
{
    char reason[SaveFailureTextBytes];
    reason[0] = '\0';
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                                  reason, sizeof(reason), NULL);
    // The system's text ends in a line break, which the box would show as an empty line.
    while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' || reason[length - 1] == ' '))
        reason[--length] = '\0';
    if (length == 0) {
        // The table's text takes the number and nothing else.
        char numberText[SaveFailureTextBytes];
        LoadResourceText(instance, IDS_SAVE_ERROR_NUMBER, numberText, sizeof(numberText));
        StringCchPrintfA(reason, ARRAYSIZE(reason), numberText, (unsigned long)error);
    }
    char sentence[SaveFailureTextBytes];
    LoadResourceText(instance, IDS_SAVE_FAILED, sentence, sizeof(sentence));
    StringCchPrintfA(destination, bytes, "%s\r\n\r\n%s", sentence, reason);
}
