// Changes the display mode as a control panel would: window_display_mode WIDTH HEIGHT.
// The exit code is ChangeDisplaySettingsExA's result plus 100 (100: changed), 2 for
// bad arguments. Built 64-bit: Wine changes modes only from a 64-bit program here.
#include <windows.h>

#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    DEVMODEA mode;
    ZeroMemory(&mode, sizeof(mode));
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = (DWORD)atoi(argv[1]);
    mode.dmPelsHeight = (DWORD)atoi(argv[2]);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    if (mode.dmPelsWidth == 0 || mode.dmPelsHeight == 0)
        return 2;
    return 100 + ChangeDisplaySettingsExA(NULL, &mode, NULL, CDS_FULLSCREEN, NULL);
}
