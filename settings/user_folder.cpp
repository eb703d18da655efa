// The user's own picture folder, in the roaming application data.
#include "settings/settings.h"

#include <objbase.h>
#include <shlobj.h>
#include <strsafe.h>

// Under the roaming application data, the maker's and then the program's folder.
static const WCHAR userFolderName[] = L"Morvell\\Tickabee";

int ReadUserFolder(WCHAR *destination)
{
    destination[0] = L'\0';
    PWSTR appData = NULL;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, NULL, &appData)))
        return 0;
    HRESULT joined = StringCchPrintfW(destination, SettingsTextChars, L"%s\\%s", appData, userFolderName);
    CoTaskMemFree(appData);
    if (FAILED(joined)) {
        destination[0] = L'\0';
        return 0;
    }
    return 1;
}
