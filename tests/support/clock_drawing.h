// The clock drawn for a settings record, as the saver draws it: the look the record
// describes, its two pictures decoded for this one drawing.
#pragma once
#include <windows.h>

#include "settings/settings.h"

// DrawClockAt for `settings`: the pictures are loaded (and released again) when the face is
// drawn. overlay: the home-page address may show in minute 7, as full screen.
void DrawClockForSettings(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height, const Settings *settings,
                          BOOL overlay, const SYSTEMTIME *time);
