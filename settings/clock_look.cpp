// The clock's look as a settings record describes it.
#include "settings/settings.h"

#include <strsafe.h>

void ClockLookFromSettings(const Settings *settings, const ClockTypeface *typeface, ClockLook *look)
{
    ZeroMemory(look, sizeof(*look));
    StringCchCopyW(look->userFolder, ARRAYSIZE(look->userFolder), settings->userFolder);
    StringCchCopyW(look->installFolder, ARRAYSIZE(look->installFolder), settings->installFolder);
    StringCchCopyW(look->wallpaperName, ARRAYSIZE(look->wallpaperName), settings->fileBack);
    StringCchCopyW(look->pictureName, ARRAYSIZE(look->pictureName), settings->fileDial);
    StringCchCopyW(look->caption, ARRAYSIZE(look->caption), settings->text);
    look->baseColor = settings->baseColor;
    look->style = settings->style;
    look->dialSize = settings->dialSize;
    look->wallpaperFit = settings->wallpaperFit;
    look->typeface = typeface;
    // A full path only where a policy gave it: a user's own value names a picture of the folders.
    look->wallpaperIsPath = (settings->managed & ManagedFileBack) && IsFullPicturePath(settings->fileBack);
    look->pictureIsPath = (settings->managed & ManagedFileDial) && IsFullPicturePath(settings->fileDial);
}
