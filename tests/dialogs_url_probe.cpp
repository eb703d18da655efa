// Stands in for the browser in the Home page test: appends its command line, as one
// line, to the file that DIALOGS_URL_PROBE_OUT names.
#include <windows.h>

int main()
{
    WCHAR out[MAX_PATH];
    if (GetEnvironmentVariableW(L"DIALOGS_URL_PROBE_OUT", out, MAX_PATH) == 0)
        return 1;
    HANDLE file = CreateFileW(out, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const WCHAR *line = GetCommandLineW();
    DWORD written = 0;
    WriteFile(file, line, lstrlenW(line) * sizeof(WCHAR), &written, NULL);
    WriteFile(file, L"\n", sizeof(WCHAR), &written, NULL);
    CloseHandle(file);
    return 0;
}
