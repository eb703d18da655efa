// The options dialog's kept thumbnails: list items as they were drawn, so that a repaint copies
// them instead of decoding their files again, and the items drawn white that wait for their
// pictures to be decoded.
#pragma once
#include <windows.h>

#include "render/picture_path.h"

enum {
    KeptThumbnails = 32       // drawn list items the dialog keeps for repaints
};

// What a slot holds: nothing, an item drawn white that waits for its picture, or a drawn item.
enum ThumbnailSlotState {
    ThumbnailSlotFree,
    ThumbnailSlotWaiting,
    ThumbnailSlotKept
};

// One list's item at one size.
struct ThumbnailKey {
    int listId;
    int kind;                   // how it shows its picture: a ThumbnailKind
    int folder;                 // the item's folder: PictureItemFolder (install or the user's)
    int width;
    int height;
    WCHAR name[PicturePathChars];
};

// Which file, in which version, an item was drawn from: the same file (its volume and its
// index there), the same size and the same last-write time to the full resolution. A picture
// replaced by another of the same size and time stamp is another file.
struct PictureFileStamp {
    DWORD volumeSerial;
    DWORD fileIndexHigh;
    DWORD fileIndexLow;
    DWORD sizeHigh;
    DWORD sizeLow;
    FILETIME lastWrite;
};

struct ThumbnailSlot {
    ThumbnailSlotState state;
    ThumbnailKey key;
    PictureFileStamp file;      // the file as it was when drawn (kept) or asked for (waiting)
    HBITMAP bitmap;             // kept: key.width x key.height, made like the canvas; else NULL
    int itemIndex;              // waiting: the item's index in its list
    DWORD lastUse;              // ThumbnailCache.useCount at the slot's latest use
};

struct ThumbnailCache {
    ThumbnailSlot slots[KeptThumbnails];
    DWORD useCount;             // counts the look-ups
    HDC keptDC;                 // kept bitmaps are selected here to be copied; NULL: closed
    HGDIOBJ keptPreviousBitmap;
};

// Pure choices, on the slots alone.

BOOL SameThumbnailKey(const ThumbnailKey *a, const ThumbnailKey *b);
BOOL SamePictureFile(const PictureFileStamp *a, const PictureFileStamp *b);

// The slot for `key` among `count`: the one that holds it (kept or waiting), else the first
// free one, else the one unused longest.
int ChooseThumbnailSlot(const ThumbnailSlot *slots, int count, const ThumbnailKey *key);

// The waiting slot to decode first: the one asked for longest ago; -1 when none waits.
int NextWaitingThumbnail(const ThumbnailSlot *slots, int count);

// The file system's side.

// Reads the identity, size and time stamp of the file at `path` without reading its data,
// so that a file open elsewhere with no sharing can still be told apart. FALSE when the
// file is not there; its identity reads 0 when the file system gives none.
BOOL ReadPictureFileStamp(const WCHAR *path, PictureFileStamp *stamp);

// Whether the picture decoders can open the file now: FALSE while another program holds it
// open without letting others read it, or is writing it.
BOOL PictureFileReadable(const WCHAR *path);

// The cache itself, for one dialog: opened with a context like the canvas's, closed with
// every kept bitmap deleted.
BOOL OpenThumbnailCache(ThumbnailCache *cache, HDC compatibleDC);
void CloseThumbnailCache(ThumbnailCache *cache);

// The slot for `key` (ChooseThumbnailSlot), marked used now; NULL while the cache is closed.
ThumbnailSlot *FindThumbnailSlot(ThumbnailCache *cache, const ThumbnailKey *key);

// Whether `slot` holds a drawn item of `file` as it is now.
BOOL SlotShowsFile(const ThumbnailSlot *slot, const PictureFileStamp *file);

// Copies the kept item of `slot` to (x, y) of `dc`; the slot counts as used now.
void CopyKeptThumbnail(ThumbnailCache *cache, ThumbnailSlot *slot, HDC dc, int x, int y);

// Keeps the item drawn at the origin of `canvasDC` in `slot`, for `key` and `file`. A copy that
// cannot be made leaves the slot free.
void KeepThumbnail(ThumbnailCache *cache, ThumbnailSlot *slot, const ThumbnailKey *key,
                   const PictureFileStamp *file, HDC canvasDC);

// Marks `slot` as item `itemIndex`, drawn white, waiting for its picture.
void MarkThumbnailWaiting(ThumbnailCache *cache, ThumbnailSlot *slot, const ThumbnailKey *key,
                          const PictureFileStamp *file, int itemIndex);

// Empties a slot, deleting its bitmap.
void FreeThumbnailSlot(ThumbnailSlot *slot);
