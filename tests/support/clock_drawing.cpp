#include "support/clock_drawing.h"

#include "support/test_support.h"

void DrawClockForSettings(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height, const Settings *settings,
                          BOOL overlay, const SYSTEMTIME *time)
{
    ClockLook look;
    ClockLookFromSettings(settings, TestTypeface(), &look);
    ClockPictures pictures;
    ZeroMemory(&pictures, sizeof(pictures));
    // As the saver decodes them: the middle picture at the size this clock's face draws it.
    if (drawFace) {
        LoadClockWallpaperFor(&look, width, height, &pictures);
        PictureTarget target = ClockPictureTarget(&look, width, height, 0);
        LoadClockMiddlePictureFor(&look, &target, &pictures);
    }
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = &look;
    inputs.pictures = &pictures;
    inputs.homePageOverlay = overlay;
    DrawClockAt(faceDC, frameDC, drawFace, width, height, &inputs, time);
    ReleaseClockPictures(&pictures);
}
