#include "settings/picture_cycle.h"

#include <algorithm>
#include <strsafe.h>
#include <wchar.h>

#include "render/picture_path.h"

long long DayNumber(int year, int month, int day)
{
    // Days from the civil date, counted in 400-year eras of 146097 days from 1 March 0000.
    long long y = year - (month <= 2 ? 1 : 0);
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const long long daysTo2000 = 730425;   // 1 March 0000 to 1 January 2000
    return era * 146097 + dayOfEra - daysTo2000;
}

static long long MinuteNumber(const SYSTEMTIME *time)
{
    return DayNumber(time->wYear, time->wMonth, time->wDay) * 1440 + time->wHour * 60 + time->wMinute;
}

// Division rounding down, for minutes before the year 2000 too.
static long long FloorDivide(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long long ChangeSlot(const SYSTEMTIME *time, DWORD changeEvery)
{
    if (changeEvery == 0)
        return 0;
    return FloorDivide(MinuteNumber(time), (long long)changeEvery);
}

int SecondsToNextChange(const SYSTEMTIME *time, DWORD changeEvery)
{
    if (changeEvery == 0)
        return -1;
    long long next = (ChangeSlot(time, changeEvery) + 1) * (long long)changeEvery;
    return (int)((next - MinuteNumber(time)) * 60 - time->wSecond);
}

int SecondsToMidnight(const SYSTEMTIME *time)
{
    return (24 * 60 - (time->wHour * 60 + time->wMinute)) * 60 - time->wSecond;
}

// A 32-bit mix of a value, a seed and a round (the finaliser of a well-known hash).
static DWORD Mix(DWORD value, unsigned long long seed, DWORD round)
{
    unsigned long long x = value ^ (seed * 0x9E3779B97F4A7C15ull) ^ ((unsigned long long)round << 40);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return (DWORD)x;
}

DWORD ShuffledPosition(DWORD position, DWORD count, unsigned long long seed)
{
    if (count <= 1 || position >= count)
        return position;
    // A Feistel network of four rounds is a permutation of its domain, 2^bits values (bits
    // even, so both halves are alike); walking it until the value lands below count makes it
    // one of 0 .. count - 1. The domain is less than four times count: few steps.
    int bits = 2;
    while (((DWORD)1 << bits) < count)
        bits += 2;
    int half = bits / 2;
    DWORD mask = ((DWORD)1 << half) - 1;
    DWORD x = position;
    do {
        DWORD left = x >> half;
        DWORD right = x & mask;
        for (DWORD round = 0; round < 4; ++round) {
            DWORD next = left ^ (Mix(right, seed, round) & mask);
            left = right;
            right = next;
        }
        x = (left << half) | right;
    } while (x >= count);
    return x;
}

static BOOL Shown(const BYTE *failed, int index)
{
    return failed == NULL || !failed[index];
}

// The index of the `rank`-th picture (from 0) that can be shown, other than `skip`; -1 past them.
static int ShownPicture(int count, const BYTE *failed, int skip, int rank)
{
    for (int i = 0; i < count; ++i) {
        if (i == skip || !Shown(failed, i))
            continue;
        if (rank-- == 0)
            return i;
    }
    return -1;
}

int CyclePictureIndex(int count, int chosen, const BYTE *failed, long long slot, int clockIndex)
{
    int shown = 0;
    for (int i = 0; i < count; ++i)
        shown += Shown(failed, i) ? 1 : 0;
    if (shown == 0)
        return -1;
    int first = chosen >= 0 && chosen < count && Shown(failed, chosen) ? chosen : ShownPicture(count, failed, -1, 0);
    long long round = FloorDivide(slot, shown);
    long long place = slot - round * shown + (clockIndex > 0 ? clockIndex : 0);
    place %= shown;
    if (place == 0)
        return first;
    // The others of the round, shuffled from its number.
    DWORD others = (DWORD)(shown - 1);
    DWORD rank = ShuffledPosition((DWORD)(place - 1), others, (unsigned long long)round);
    return ShownPicture(count, failed, first, (int)rank);
}

// Growing arrays of the names read so far.
struct NameList {
    int count;
    int capacity;
    WCHAR *names;
};

static BOOL AddName(NameList *list, const WCHAR *name)
{
    if (list->count == list->capacity) {
        int capacity = list->capacity == 0 ? 64 : list->capacity * 2;
        if (capacity > (1 << 20))
            return FALSE;
        SIZE_T bytes = (SIZE_T)capacity * PicturePathChars * sizeof(WCHAR);
        WCHAR *names = list->names == NULL ? (WCHAR *)HeapAlloc(GetProcessHeap(), 0, bytes)
                                           : (WCHAR *)HeapReAlloc(GetProcessHeap(), 0, list->names, bytes);
        if (names == NULL)
            return FALSE;
        list->names = names;
        list->capacity = capacity;
    }
    if (FAILED(StringCchCopyW(list->names + (SIZE_T)list->count * PicturePathChars, PicturePathChars, name)))
        return TRUE;   // a name that does not fit is no picture the clock can find
    ++list->count;
    return TRUE;
}

// Adds the files of folder\Image to the list; how many there were.
static int AddFolderPictures(NameList *list, const WCHAR *folder)
{
    if (folder[0] == L'\0')
        return 0;
    WCHAR pattern[PicturePathChars];
    if (!BuildPicturePath(pattern, ARRAYSIZE(pattern), folder, imageFolderName, L"*"))
        return 0;
    WIN32_FIND_DATAW found;
    ZeroMemory(&found, sizeof(found));
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int added = 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsPlainFileName(found.cFileName))
            continue;
        if (!AddName(list, found.cFileName))
            break;
        ++added;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return added;
}

void ReadPictureCycle(const Settings *settings, PictureCycle *cycle)
{
    ZeroMemory(cycle, sizeof(*cycle));
    cycle->chosen = -1;
    NameList list;
    ZeroMemory(&list, sizeof(list));
    int own = AddFolderPictures(&list, settings->userFolder);
    if (own == 0 || settings->changeOwnOnly == ChangeAllPictures)
        AddFolderPictures(&list, settings->installFolder);
    if (list.count == 0) {
        if (list.names != NULL)
            HeapFree(GetProcessHeap(), 0, list.names);
        return;
    }
    // Sorted by name, case ignored; a name in both folders once (the user's copy is the one drawn).
    int *order = (int *)HeapAlloc(GetProcessHeap(), 0, sizeof(int) * (SIZE_T)list.count);
    WCHAR *names = (WCHAR *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)list.count * PicturePathChars * sizeof(WCHAR));
    BYTE *failed = (BYTE *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (SIZE_T)list.count);
    if (order == NULL || names == NULL || failed == NULL) {
        HeapFree(GetProcessHeap(), 0, list.names);
        if (order != NULL)
            HeapFree(GetProcessHeap(), 0, order);
        if (names != NULL)
            HeapFree(GetProcessHeap(), 0, names);
        if (failed != NULL)
            HeapFree(GetProcessHeap(), 0, failed);
        return;
    }
    for (int i = 0; i < list.count; ++i)
        order[i] = i;
    const WCHAR *all = list.names;
    auto nameOf = [all](int i) { return all + (SIZE_T)i * PicturePathChars; };
    std::sort(order, order + list.count, [&](int a, int b) {
        int compared = CompareStringOrdinal(nameOf(a), -1, nameOf(b), -1, TRUE);
        return compared == CSTR_LESS_THAN || (compared == CSTR_EQUAL && a < b);
    });
    int count = 0;
    for (int i = 0; i < list.count; ++i) {
        const WCHAR *name = nameOf(order[i]);
        if (count > 0 && CompareStringOrdinal(names + (SIZE_T)(count - 1) * PicturePathChars, -1, name, -1, TRUE)
                             == CSTR_EQUAL)
            continue;
        StringCchCopyW(names + (SIZE_T)count * PicturePathChars, PicturePathChars, name);
        if (cycle->chosen < 0 && CompareStringOrdinal(name, -1, settings->fileDial, -1, TRUE) == CSTR_EQUAL)
            cycle->chosen = count;
        ++count;
    }
    HeapFree(GetProcessHeap(), 0, order);
    HeapFree(GetProcessHeap(), 0, list.names);
    cycle->count = count;
    cycle->names = names;
    cycle->failed = failed;
}

void ReleasePictureCycle(PictureCycle *cycle)
{
    if (cycle->names != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->names);
    if (cycle->failed != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->failed);
    ZeroMemory(cycle, sizeof(*cycle));
    cycle->chosen = -1;
}

const WCHAR *CyclePictureName(const PictureCycle *cycle, int index)
{
    if (cycle == NULL || index < 0 || index >= cycle->count)
        return NULL;
    return cycle->names + (SIZE_T)index * PicturePathChars;
}

BOOL PictureChanges(const Settings *settings, BOOL fullScreen)
{
    if (!fullScreen || settings->changeEvery == 0)
        return FALSE;
    return !((settings->managed & ManagedFileDial) && IsFullPicturePath(settings->fileDial));
}

void ClockLookShowing(const Settings *settings, const ClockTypeface *typeface, const PictureCycle *cycle,
                      int pictureIndex, const SYSTEMTIME *time, ClockLook *look)
{
    ClockLookFromSettings(settings, typeface, look);
    const WCHAR *name = CyclePictureName(cycle, pictureIndex);
    if (name != NULL) {
        StringCchCopyW(look->pictureName, ARRAYSIZE(look->pictureName), name);
        look->pictureIsPath = FALSE;
    }
    if (settings->showDate == DateShown)
        FormatClockDate(LOCALE_NAME_USER_DEFAULT, time, look->date, ARRAYSIZE(look->date));
}

void ClockLookAt(const Settings *settings, const ClockTypeface *typeface, const PictureCycle *cycle, BOOL fullScreen,
                 const SYSTEMTIME *time, int clockIndex, ClockLook *look)
{
    int index = -1;
    if (cycle != NULL && PictureChanges(settings, fullScreen))
        index = CyclePictureIndex(cycle->count, cycle->chosen, cycle->failed, ChangeSlot(time, settings->changeEvery),
                                  clockIndex);
    ClockLookShowing(settings, typeface, cycle, index, time, look);
}

FaceKey FaceKeyAt(const Settings *settings, BOOL fullScreen, const SYSTEMTIME *time)
{
    FaceKey key;
    key.slot = PictureChanges(settings, fullScreen) ? ChangeSlot(time, settings->changeEvery) : 0;
    key.day = settings->showDate == DateShown ? DayNumber(time->wYear, time->wMonth, time->wDay) : 0;
    return key;
}

BOOL SameFaceKey(const FaceKey *a, const FaceKey *b)
{
    return a->slot == b->slot && a->day == b->day;
}

int SecondsToNextFace(const Settings *settings, BOOL fullScreen, const SYSTEMTIME *time)
{
    int next = -1;
    if (PictureChanges(settings, fullScreen))
        next = SecondsToNextChange(time, settings->changeEvery);
    if (settings->showDate == DateShown) {
        int midnight = SecondsToMidnight(time);
        if (next < 0 || midnight < next)
            next = midnight;
    }
    return next;
}
