// The clock renderer's entry: it draws what it is handed (the look, the decoded pictures,
// whether the home-page overlay may show, the time) into the buffers it is given.
#pragma once
#include <windows.h>

#include "render/clock_areas.h"
#include "render/clock_date.h"
#include "render/gdiplus_flat.h"
#include "render/picture_loading.h"
#include "render/typeface.h"

extern const char homePageAddress[];   // the maker's home page, drawn by the overlay and opened by the dialog
extern const WCHAR wideHomePageAddress[];   // the same, for the wide calls that draw and open it

enum {
    ClockTextChars = 260   // every text of the look, terminator included
};

// How the wallpaper covers a clock's face.
enum WallpaperFit {
    WallpaperTile = 0,   // repeated at its own size from the clock's top-left corner
    WallpaperFill = 1    // scaled to cover the whole face, centred: a photo fills the monitor
};

// What the clock looks like: where its pictures are, its caption and its colour.
struct ClockLook {
    WCHAR userFolder[ClockTextChars];      // the user's own "Wall paper" and "Image", looked in first; may be empty
    WCHAR installFolder[ClockTextChars];   // holds the sub-folders "Wall paper" and "Image"
    WCHAR wallpaperName[ClockTextChars];   // a file of "Wall paper", tiled over the face or filling it
    WCHAR pictureName[ClockTextChars];     // a file of "Image", in the middle of the dial
    WCHAR caption[ClockTextChars];         // the line of text over the lower half of the dial
    COLORREF baseColor;                    // 0x00BBGGRR: the rings, the hands and the caps
    WCHAR date[ClockDateChars];            // the date line above the 6; empty: none
    // The name is a full path of its own (an administrator's): loaded as it is, not looked
    // up in the picture folders.
    BOOL wallpaperIsPath;
    BOOL pictureIsPath;
    DWORD wallpaperFit;                    // a WallpaperFit
    // Tickabee's own typeface, for the numerals and the caption ("BD Cartoon Shout" wins
    // where it is installed); NULL or not loaded, and that not installed: no text is drawn.
    const ClockTypeface *typeface;
    // ClockStyleDial, or ClockStylePhoto: the middle picture over the whole monitor and the
    // clock on a translucent dial of `dialSize` over it (render/photo_layout.h); no wallpaper.
    DWORD style;
    DWORD dialSize;     // DialSizeSmall, DialSizeMedium or DialSizeLarge: the photo style's dial
};

// The look's two pictures, decoded once for every face drawn with them; NULL for a picture
// that did not load (the wallpaper then shows white, the middle nothing).
// The middle picture may be decoded smaller than it is, at the size a face draws it: its own
// size (upright) is kept beside it, for the fit.
// In the photo style the middle picture comes with a blurred copy, a few dozen pixels across,
// that the face stretches over what the photo leaves bare (made from the decoded picture, not
// decoded again). A filling wallpaper is decoded at the size it covers a face of: its own size is kept too.
struct ClockPictures {
    GpImage *wallpaper;
    UINT wallpaperWidth;    // the wallpaper's own size (upright); 0 x 0: read it from `wallpaper`
    UINT wallpaperHeight;
    int wallpaperAreaWidth;    // the face it was decoded to fill (0 x 0: decoded whole)
    int wallpaperAreaHeight;
    BOOL wallpaperLoaded;      // the wallpaper was loaded (or tried: `wallpaper` NULL when it failed)
    GpImage *picture;
    UINT pictureWidth;    // the middle picture's own size; 0 x 0: read it from `picture`
    UINT pictureHeight;
    PictureTarget pictureTarget;   // what it was decoded for (PictureAtOwnSize: decoded whole)
    GpImage *blurred;     // the photo style's blurred copy; NULL: none
};

// The side of the square box a clock of width x height fits its middle picture into.
int ClockPictureBox(int width, int height);
// How the face of a clock of width x height, its face buffer `margin` larger on every side,
// draws the look's middle picture: fitted into the dial's box, or as the photo style places it
// over the whole face buffer.
PictureTarget ClockPictureTarget(const ClockLook *look, int width, int height, int margin);
// The look's middle picture decoded at the size `target` draws it (with the photo style's
// blurred copy for a photo target or a look of the photo style).
void LoadClockMiddlePictureFor(const ClockLook *look, const PictureTarget *target, ClockPictures *pictures);
// Whether `pictures` holds the middle picture decoded as `target` would decode it.
BOOL ClockPictureServesTarget(const ClockPictures *pictures, const PictureTarget *target);

// Decodes the look's wallpaper (none in the photo style) and middle picture (within the size
// limits), the middle one whole.
void LoadClockPictures(const ClockLook *look, ClockPictures *pictures);
// Each of the two on its own, for a caller that may stop between them; the middle picture
// decoded no larger than a box of side `box` shows it (0: whole).
void LoadClockWallpaper(const ClockLook *look, ClockPictures *pictures);
void LoadClockMiddlePicture(const ClockLook *look, int box, ClockPictures *pictures);
// The wallpaper for a face of faceWidth x faceHeight (the clock with its margin on every side):
// decoded whole to tile (once for every face), or at the size it covers that face with to fill
// (CoverPicture). ClockWallpaperServes says whether `pictures` already holds it as this face
// needs it: tiled, or filling a face that asks for the same decoded size. HoldClockWallpaper
// loads it where it does not (an earlier one released first).
void LoadClockWallpaperFor(const ClockLook *look, int faceWidth, int faceHeight, ClockPictures *pictures);
BOOL ClockWallpaperServes(const ClockPictures *pictures, const ClockLook *look, int faceWidth, int faceHeight);
void HoldClockWallpaper(const ClockLook *look, int faceWidth, int faceHeight, ClockPictures *pictures);
void ReleaseClockWallpaper(ClockPictures *pictures);
void ReleaseClockPictures(ClockPictures *pictures);
// Whether the middle picture `look` names may be chosen at all: its file found as
// LoadClockPicture finds it, and its first bytes those of a picture a decoder may be given
// (PictureFileMayDecode). Cheap, no decoding: an empty or headerless file is never drawn.
BOOL ClockPictureMayDecode(const ClockLook *look);
// The look's middle picture alone, decoded whole (NULL as above), and its release from `pictures`.
GpImage *LoadClockPicture(const ClockLook *look);
void ReleaseClockPicture(ClockPictures *pictures);
// Whether two looks name the same middle picture.
BOOL SameClockPicture(const ClockLook *a, const ClockLook *b);
// Whether `pictures` holds the middle picture of a look as a clock whose box has side `box`
// would decode it: decoded whole, or at the size that box asks for (so that every clock draws
// the pixels it would draw alone).
BOOL ClockPictureServes(const ClockPictures *pictures, int box);
// Makes `pictures` hold what `look` shows in a clock that decodes its picture for `target` and
// whose face is faceWidth x faceHeight, for clocks drawn one after the other: the first call
// (*held NULL) decodes both pictures, a later one only a middle picture other than the one of
// *held, or the same for a target it does not serve, and a filling wallpaper for a face it does
// not serve (the wallpaper is the same for all). *held becomes `look`.
void HoldClockPictures(const ClockLook *look, const PictureTarget *target, int faceWidth, int faceHeight,
                       const ClockLook **held, ClockPictures *pictures);

// Everything one drawing of a clock is handed besides its buffers and the time.
struct ClockInputs {
    const ClockLook *look;
    const ClockPictures *pictures;   // what the face shows; NULL draws it without pictures
    BOOL homePageOverlay;            // the address may show during minute 7 (full screen only)
    BOOL dimmed;                     // the hands at the brightness of a face darkened by DimClockFace
    const ClockLook *clockLooks;     // a screen's faces: one look a clock; NULL: `look` for all
};

// A local time that shows hour:minute:second; the clock reads nothing else of it.
SYSTEMTIME ClockTime(int hour, int minute, int second);

// One drawing of a clock of width x height for `time`: the face into faceDC when drawFace
// is set, then the frame (a copy of the face, the hands and, in minute 7 where allowed,
// the home-page address) into frameDC. Nothing is drawn for an empty size.
void DrawClockAt(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height, const ClockInputs *inputs,
                 const SYSTEMTIME *time);

// The two halves of DrawClockAt on their own, for a face buffer larger than the frame by
// `margin` on every side: the static face (it may be drawn on another thread than the frames
// that copy it, but never at the same time), with the clock of width x height in the middle
// and the wallpaper over the margin too; and the frame over it, the whole picture moved by
// `offset` (at most the margin on either axis) from its home position.
void DrawClockFaceAt(HDC faceDC, int width, int height, int margin, const ClockInputs *inputs);
void DrawClockFrameAt(HDC faceDC, HDC frameDC, int width, int height, int margin, POINT offset,
                      const ClockInputs *inputs, const SYSTEMTIME *time);

// A bitmap of the frame's format, as large as the second's reach at most (SecondReachSize),
// that a whole frame fills with its face under the hour and minute hands' shadows there, so
// that the seconds after it restore their areas from it and draw only what lies above.
struct ClockPatch {
    HDC dc;       // NULL: there is none
    int width;    // the bitmap's
    int height;
};

// The frame for `time` drawn over the frame `previous` describes (NULL: nothing is known of
// it), as ChooseFrameChange decides: nothing when it already shows that second; only the old
// and the new second's areas when only the second moved (restored from the face, every part
// that crosses them drawn again there in its order); else the whole frame. `record` then
// describes the new frame (it may be `previous` itself) and `changed` holds the areas of the
// frame that were drawn: none, the two seconds' areas, or the whole frame. With a `patch`
// (NULL or one whose dc is NULL: none), a whole frame fills it and a second whose `previous`
// says it holds that minute's face and shadows restores its areas from it, drawing only the
// second's shadows and the hands over them. Returns the change drawn (FrameUnchanged when
// nothing could be drawn: `record` then says so).
FrameChange DrawClockFrameSince(HDC faceDC, HDC frameDC, int width, int height, int margin, POINT offset,
                         const ClockInputs *inputs, const SYSTEMTIME *time, const ClockPatch *patch,
                         const ClockFrameRecord *previous, ClockFrameRecord *record, ClockAreas *changed);

// A region of the rectangles of `areas`, moved by (x, y); NULL when it could not be made.
HRGN CreateClockAreasRegion(const ClockAreas *areas, int x, int y);

// Darkens a face of faceWidth x faceHeight to the dimmed clock's 40% brightness, in place.
// FALSE when it could not be darkened (the face is then as it was).
BOOL DimClockFace(HDC faceDC, int faceWidth, int faceHeight);
