#include "dialogs/thumbnail_cache.h"

#include <strsafe.h>
#include <wchar.h>

BOOL SameThumbnailKey(const ThumbnailKey *a, const ThumbnailKey *b)
{
    // The names compared as they are stored: one file's name, not one a locale calls equal.
    return a->listId == b->listId && a->kind == b->kind && a->folder == b->folder && a->width == b->width && a->height == b->height
        && wcscmp(a->name, b->name) == 0;
}

BOOL SamePictureFile(const PictureFileStamp *a, const PictureFileStamp *b)
{
    return a->volumeSerial == b->volumeSerial && a->fileIndexHigh == b->fileIndexHigh
        && a->fileIndexLow == b->fileIndexLow && a->sizeHigh == b->sizeHigh && a->sizeLow == b->sizeLow
        && a->lastWrite.dwLowDateTime == b->lastWrite.dwLowDateTime
        && a->lastWrite.dwHighDateTime == b->lastWrite.dwHighDateTime;
}

int ChooseThumbnailSlot(const ThumbnailSlot *slots, int count, const ThumbnailKey *key)
{
    int firstFree = -1;
    int oldest = 0;
    for (int i = 0; i < count; ++i) {
        if (slots[i].state == ThumbnailSlotFree) {
            if (firstFree < 0)
                firstFree = i;
            continue;
        }
        if (SameThumbnailKey(&slots[i].key, key))
            return i;
        // The first of equals stays: of two unused as long, the lower slot goes.
        if (slots[i].lastUse < slots[oldest].lastUse)
            oldest = i;
    }
    return firstFree >= 0 ? firstFree : oldest;
}

int NextWaitingThumbnail(const ThumbnailSlot *slots, int count)
{
    int next = -1;
    for (int i = 0; i < count; ++i) {
        if (slots[i].state != ThumbnailSlotWaiting)
            continue;
        if (next < 0 || slots[i].lastUse < slots[next].lastUse)
            next = i;
    }
    return next;
}

BOOL ReadPictureFileStamp(const WCHAR *path, PictureFileStamp *stamp)
{
    ZeroMemory(stamp, sizeof(*stamp));
    // No access to the data: a file that another program holds open without sharing opens too.
    HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION information;
        ZeroMemory(&information, sizeof(information));
        BOOL read = GetFileInformationByHandle(file, &information);
        CloseHandle(file);
        if (read) {
            stamp->volumeSerial = information.dwVolumeSerialNumber;
            stamp->fileIndexHigh = information.nFileIndexHigh;
            stamp->fileIndexLow = information.nFileIndexLow;
            stamp->sizeHigh = information.nFileSizeHigh;
            stamp->sizeLow = information.nFileSizeLow;
            stamp->lastWrite = information.ftLastWriteTime;
            return TRUE;
        }
    }
    // A file that cannot be opened even so is told apart by its size and time stamp alone.
    WIN32_FILE_ATTRIBUTE_DATA data;
    ZeroMemory(&data, sizeof(data));
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return FALSE;
    stamp->sizeHigh = data.nFileSizeHigh;
    stamp->sizeLow = data.nFileSizeLow;
    stamp->lastWrite = data.ftLastWriteTime;
    return TRUE;
}

BOOL PictureFileReadable(const WCHAR *path)
{
    // As the decoders open a file: reading, and letting others only read.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(file);
    return TRUE;
}

BOOL OpenThumbnailCache(ThumbnailCache *cache, HDC compatibleDC)
{
    ZeroMemory(cache, sizeof(*cache));
    cache->keptDC = CreateCompatibleDC(compatibleDC);
    if (cache->keptDC == NULL)
        return FALSE;
    cache->keptPreviousBitmap = GetCurrentObject(cache->keptDC, OBJ_BITMAP);
    return TRUE;
}

void FreeThumbnailSlot(ThumbnailSlot *slot)
{
    if (slot->bitmap != NULL)
        DeleteObject(slot->bitmap);
    ZeroMemory(slot, sizeof(*slot));
}

void CloseThumbnailCache(ThumbnailCache *cache)
{
    for (int i = 0; i < KeptThumbnails; ++i)
        FreeThumbnailSlot(&cache->slots[i]);
    if (cache->keptDC != NULL)
        DeleteDC(cache->keptDC);
    ZeroMemory(cache, sizeof(*cache));
}

ThumbnailSlot *FindThumbnailSlot(ThumbnailCache *cache, const ThumbnailKey *key)
{
    if (cache->keptDC == NULL)
        return NULL;
    cache->useCount++;
    return &cache->slots[ChooseThumbnailSlot(cache->slots, KeptThumbnails, key)];
}

BOOL SlotShowsFile(const ThumbnailSlot *slot, const PictureFileStamp *file)
{
    return slot->state == ThumbnailSlotKept && SamePictureFile(&slot->file, file);
}

// What `slot` stands for from now on: `key` and `file`, used now.
static void SetSlotKey(ThumbnailCache *cache, ThumbnailSlot *slot, const ThumbnailKey *key,
                       const PictureFileStamp *file)
{
    // The whole key: every field of it tells the item apart.
    slot->key = *key;
    slot->key.name[ARRAYSIZE(slot->key.name) - 1] = L'\0';
    slot->file = *file;
    slot->lastUse = cache->useCount;
}

void CopyKeptThumbnail(ThumbnailCache *cache, ThumbnailSlot *slot, HDC dc, int x, int y)
{
    slot->lastUse = cache->useCount;
    SelectObject(cache->keptDC, slot->bitmap);
    BitBlt(dc, x, y, slot->key.width, slot->key.height, cache->keptDC, 0, 0, SRCCOPY);
    SelectObject(cache->keptDC, cache->keptPreviousBitmap);
}

void KeepThumbnail(ThumbnailCache *cache, ThumbnailSlot *slot, const ThumbnailKey *key,
                   const PictureFileStamp *file, HDC canvasDC)
{
    FreeThumbnailSlot(slot);
    // Made like the canvas's own bitmap (a bitmap made for a bare memory context is monochrome).
    HBITMAP bitmap = CreateCompatibleBitmap(canvasDC, key->width, key->height);
    if (bitmap == NULL)
        return;
    SelectObject(cache->keptDC, bitmap);
    BitBlt(cache->keptDC, 0, 0, key->width, key->height, canvasDC, 0, 0, SRCCOPY);
    SelectObject(cache->keptDC, cache->keptPreviousBitmap);
    slot->state = ThumbnailSlotKept;
    slot->bitmap = bitmap;
    SetSlotKey(cache, slot, key, file);
}

void MarkThumbnailWaiting(ThumbnailCache *cache, ThumbnailSlot *slot, const ThumbnailKey *key,
                          const PictureFileStamp *file, int itemIndex)
{
    FreeThumbnailSlot(slot);
    slot->state = ThumbnailSlotWaiting;
    slot->itemIndex = itemIndex;
    SetSlotKey(cache, slot, key, file);
}
