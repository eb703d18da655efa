// Placeholder password hooks until they land.
#include "host/password.h"

BOOL passwordCheckActive = FALSE;

int VerifySaverPassword(void)
{
    return 1;
}

int ChangeSaverPassword(HWND)
{
    return 0;
}
