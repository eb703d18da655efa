// The clock's look as a settings record describes it.
#include "settings/settings.h"

#include <strsafe.h>

void ClockLookFromSettings(const Settings *settings, ClockLook *look)
{
    ZeroMemory(look, sizeof(*look));
    StringCchCopyW(look->userFolder, ARRAYSIZE(look->userFolder), settings->userFolder);
    StringCchCopyW(look->installFolder, ARRAYSIZE(look->installFolder), settings->installFolder);
    StringCchCopyW(look->wallpaperName, ARRAYSIZE(look->wallpaperName), settings->fileBack);
    StringCchCopyW(look->pictureName, ARRAYSIZE(look->pictureName), settings->fileDial);
    StringCchCopyW(look->caption, ARRAYSIZE(look->caption), settings->text);
    look->baseColor = settings->baseColor;
}
