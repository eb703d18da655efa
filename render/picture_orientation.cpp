#include "render/picture_orientation.h"

int UsableOrientation(UINT value)
{
    return value >= 1 && value <= 8 ? (int)value : OrientationAsStored;
}

BOOL OrientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

RotateFlipType UprightRotateFlip(int orientation)
{
    switch (orientation) {
    case 2:   // mirrored left to right
        return RotateNoneFlipX;
    case 3:   // upside down
        return Rotate180FlipNone;
    case 4:   // mirrored top to bottom
        return RotateNoneFlipY;
    case 5:   // mirrored along the diagonal from the top-left corner
        return Rotate90FlipX;
    case 6:   // lying on its left side: a quarter turn clockwise
        return Rotate90FlipNone;
    case 7:   // mirrored along the other diagonal
        return Rotate270FlipX;
    case 8:   // lying on its right side: a quarter turn anticlockwise
        return Rotate270FlipNone;
    default:
        return RotateNoneFlipNone;
    }
}

StoredRect StoredRectOfUprightCorner(int orientation, UINT storedWidth, UINT storedHeight, UINT width, UINT height)
{
    BOOL swaps = OrientationSwapsSides(orientation);
    UINT uprightWidth = swaps ? storedHeight : storedWidth;
    UINT uprightHeight = swaps ? storedWidth : storedHeight;
    if (width > uprightWidth)
        width = uprightWidth;
    if (height > uprightHeight)
        height = uprightHeight;
    // The stored picture's rows and columns that the corner's columns and rows come from:
    // against its right edge where they are its last columns, its bottom where its last rows.
    BOOL fromRight = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    BOOL fromBottom = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    StoredRect rect = {0, 0, swaps ? height : width, swaps ? width : height};
    if (fromRight)
        rect.x = storedWidth - rect.width;
    if (fromBottom)
        rect.y = storedHeight - rect.height;
    return rect;
}
