// A picture's orientation (the EXIF and TIFF Orientation tag): how the picture as stored
// is turned and mirrored to be shown upright. Pure arithmetic for the loaders.
#pragma once
#include <windows.h>

#include "render/gdiplus_flat.h"

enum {
    OrientationAsStored = 1   // 1 to 8 are the tag's values; 1 is upright as stored
};

// The tag's value as one to apply: 1 to 8 as they are; anything else (0, 9 and above)
// says nothing, and the picture is shown as stored.
int UsableOrientation(UINT value);

// Whether the upright picture's width is the stored picture's height (5 to 8: a quarter turn).
BOOL OrientationSwapsSides(int orientation);

// The drawing platform's rotation (clockwise) and mirroring that turn a stored picture of
// that orientation upright.
RotateFlipType UprightRotateFlip(int orientation);

// The part of the stored picture (storedWidth x storedHeight) that becomes the upright
// picture's top-left width x height pixels, each side first cut to the upright picture's:
// for 5 to 8 its width is the corner's height and its height the corner's width.
struct StoredRect {
    UINT x;
    UINT y;
    UINT width;
    UINT height;
};
StoredRect StoredRectOfUprightCorner(int orientation, UINT storedWidth, UINT storedHeight, UINT width, UINT height);
