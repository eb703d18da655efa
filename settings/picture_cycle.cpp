#include "settings/picture_cycle.h"

#include <algorithm>
#include <strsafe.h>
#include <wchar.h>

#include "render/monitor_layout.h"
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

DWORD PictureNameKey(const WCHAR *name)
{
    // FNV-1a over the UTF-16 units of the name upper-cased as file names compare.
    WCHAR upper[PicturePathChars];
    int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name, -1, upper, ARRAYSIZE(upper), NULL, NULL,
                               0);
    const WCHAR *text = length > 0 ? upper : name;
    DWORD hash = 2166136261u;
    for (const WCHAR *c = text; *c != L'\0'; ++c) {
        hash ^= (DWORD)(*c & 0xFF);
        hash *= 16777619u;
        hash ^= (DWORD)(*c >> 8);
        hash *= 16777619u;
    }
    return hash;
}

DWORD PictureRank(DWORD key, DWORD round)
{
    return Mix(key, round, 0);
}

static BOOL Shown(const BYTE *failed, int index)
{
    return failed == NULL || !failed[index];
}

// Whether `key` is among the `count` keys of `sorted`, sorted ascending.
static BOOL KeyAmong(DWORD key, const DWORD *sorted, int count)
{
    return sorted != NULL && std::binary_search(sorted, sorted + count, key);
}

int OrderRound(int count, const DWORD *keys, DWORD round, const DWORD *shown, int shownCount, int first, int *order)
{
    BOOL hasFirst = first >= 0 && first < count;
    DWORD *sortedShown = NULL;
    if (shown != NULL && shownCount > 0) {
        sortedShown = (DWORD *)HeapAlloc(GetProcessHeap(), 0, sizeof(DWORD) * (SIZE_T)shownCount);
        if (sortedShown != NULL) {
            CopyMemory(sortedShown, shown, sizeof(DWORD) * (SIZE_T)shownCount);
            std::sort(sortedShown, sortedShown + shownCount);
        }
    }
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if ((hasFirst && i == first) || KeyAmong(keys[i], sortedShown, shownCount))
            continue;
        order[n++] = i;
    }
    if (sortedShown != NULL)
        HeapFree(GetProcessHeap(), 0, sortedShown);
    std::sort(order, order + n, [keys, round](int a, int b) {
        DWORD rankA = PictureRank(keys[a], round);
        DWORD rankB = PictureRank(keys[b], round);
        if (rankA != rankB)
            return rankA < rankB;
        return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
    });
    if (hasFirst) {
        MoveMemory(order + 1, order, sizeof(int) * (SIZE_T)n);
        order[0] = first;
        ++n;
    }
    return n;
}

int StartSlideshow(const SlideshowPlace *place, const WCHAR *fileDial, int chosen, int count, const DWORD *keys,
                   DWORD *round, int *order, BOOL *keepShown)
{
    *keepShown = FALSE;
    if (place == NULL || CompareStringOrdinal(place->chosen, -1, fileDial, -1, TRUE) != CSTR_EQUAL) {
        // A picture chosen since the last run leads a round of its own.
        *round = place != NULL ? place->round + 1 : 0;
        return OrderRound(count, keys, *round, NULL, 0, chosen, order);
    }
    *round = place->round;
    int left = OrderRound(count, keys, *round, place->shown, place->shownCount, -1, order);
    if (left > 0) {
        *keepShown = TRUE;
        return left;
    }
    *round = place->round + 1;
    return OrderRound(count, keys, *round, NULL, 0, -1, order);
}

// Leaves out of `order` (n entries) the pictures that failed; how many are left.
static int LeaveOutFailed(const BYTE *failed, int *order, int n)
{
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        if (Shown(failed, order[j]))
            order[kept++] = order[j];
    }
    return kept;
}

// Whether `picture` is among the last `last` entries of `previous`.
static BOOL AmongLast(int picture, const int *previous, int previousCount, int last)
{
    for (int j = previousCount - last; j < previousCount; ++j) {
        if (j >= 0 && previous[j] == picture)
            return TRUE;
    }
    return FALSE;
}

// The pictures of round `round` that can be shown, whole, into `order`; their number. After
// `previous` (the round before, as shown), its first few are none of the last ones of that
// round: monitors showing neighbouring places never show one picture at once across the
// rounds' meeting, nor one monitor the same picture twice in a row.
static int FollowingRound(int count, const DWORD *keys, const BYTE *failed, DWORD round, const int *previous,
                          int previousCount, int *order)
{
    int n = LeaveOutFailed(failed, order, OrderRound(count, keys, round, NULL, 0, -1, order));
    int spread = n - 1 < MaxMonitors - 1 ? n - 1 : MaxMonitors - 1;
    for (int j = 0; j < spread; ++j) {
        // Place j sits beside the last spread - j places of the round before.
        for (int k = j; k < n; ++k) {
            if (!AmongLast(order[k], previous, previousCount, spread - j)) {
                int picked = order[k];
                MoveMemory(order + j + 1, order + j, sizeof(int) * (SIZE_T)(k - j));
                order[j] = picked;
                break;
            }
        }
    }
    return n;
}

enum {
    MaxRoundsWalked = 4096   // further on, the rounds between are skipped (a clock set years ahead)
};

// Walks `positions` places into a run: the round it lands in (*landed), that round's pictures
// as shown into `current` (count entries, *currentCount of them) and the place's rank in it
// (*rank). FALSE when no picture can be shown or there is no memory for the walk.
static BOOL WalkRun(int count, const DWORD *keys, const BYTE *failed, DWORD round, const int *order, int orderCount,
                    long long positions, DWORD *landed, int *current, int *currentCount, long long *rank)
{
    *landed = round;
    *currentCount = 0;
    *rank = 0;
    if (count <= 0)
        return FALSE;
    int *scratch = (int *)HeapAlloc(GetProcessHeap(), 0, sizeof(int) * (SIZE_T)count);
    if (scratch == NULL)
        return FALSE;
    int n = orderCount < count ? orderCount : count;
    CopyMemory(current, order, sizeof(int) * (SIZE_T)n);
    n = LeaveOutFailed(failed, current, n);
    long long p = positions > 0 ? positions : 0;
    DWORD r = round;
    BOOL found = TRUE;
    for (int walked = 0; p >= n; ++walked) {
        p -= n;
        int next = 0;
        if (walked == MaxRoundsWalked) {
            // Far ahead: whole rounds of the same length, skipped but for the last.
            next = FollowingRound(count, keys, failed, r + 1, NULL, 0, scratch);
            if (next > 0 && p >= next) {
                r += (DWORD)(p / next);
                p %= next;
            }
        }
        next = FollowingRound(count, keys, failed, r + 1, current, n, scratch);
        ++r;
        if (next == 0) {
            found = FALSE;
            break;
        }
        CopyMemory(current, scratch, sizeof(int) * (SIZE_T)next);
        n = next;
    }
    HeapFree(GetProcessHeap(), 0, scratch);
    *landed = r;
    *currentCount = n;
    *rank = p;
    return found;
}

int SlideshowPictureAt(int count, const DWORD *keys, const BYTE *failed, DWORD round, const int *order,
                       int orderCount, long long position)
{
    if (count <= 0)
        return -1;
    int *current = (int *)HeapAlloc(GetProcessHeap(), 0, sizeof(int) * (SIZE_T)count);
    if (current == NULL)
        return -1;
    DWORD landed = 0;
    int currentCount = 0;
    long long rank = 0;
    int picture = -1;
    if (WalkRun(count, keys, failed, round, order, orderCount, position, &landed, current, &currentCount, &rank))
        picture = current[rank];
    HeapFree(GetProcessHeap(), 0, current);
    return picture;
}

static void AddShownKey(SlideshowPlace *place, DWORD key)
{
    if (place->shownCount < MaxShownKeys)
        place->shown[place->shownCount++] = key;
}

void SlideshowPlaceAfter(int count, const DWORD *keys, const BYTE *failed, DWORD round, const DWORD *shownBefore,
                         int shownBeforeCount, const int *order, int orderCount, long long positions,
                         const WCHAR *fileDial, SlideshowPlace *place)
{
    ZeroMemory(place, sizeof(*place));
    StringCchCopyW(place->chosen, ARRAYSIZE(place->chosen), fileDial);
    place->round = round;
    int *current = count > 0 ? (int *)HeapAlloc(GetProcessHeap(), 0, sizeof(int) * (SIZE_T)count) : NULL;
    DWORD landed = round;
    int currentCount = 0;
    long long rank = 0;
    if (current == NULL
        || !WalkRun(count, keys, failed, round, order, orderCount, positions, &landed, current, &currentCount, &rank)) {
        // Nothing to show (or no memory): the round as it was.
        for (int i = 0; i < shownBeforeCount; ++i)
            AddShownKey(place, shownBefore[i]);
    } else {
        place->round = landed;
        if (landed == round) {
            for (int i = 0; i < shownBeforeCount; ++i)
                AddShownKey(place, shownBefore[i]);
        }
        for (long long j = 0; j < rank; ++j)
            AddShownKey(place, keys[current[j]]);
    }
    if (current != NULL)
        HeapFree(GetProcessHeap(), 0, current);
}

static FailedPicture FailedPictureOf(DWORD key, const PictureStamp *stamp)
{
    FailedPicture record;
    record.key = key;
    record.sizeLow = (DWORD)stamp->size;
    record.sizeHigh = (DWORD)(stamp->size >> 32);
    record.writeLow = stamp->lastWrite.dwLowDateTime;
    record.writeHigh = stamp->lastWrite.dwHighDateTime;
    return record;
}

static BOOL FailedPictureLess(const FailedPicture &a, const FailedPicture &b)
{
    if (a.key != b.key)
        return a.key < b.key;
    if (a.sizeHigh != b.sizeHigh)
        return a.sizeHigh < b.sizeHigh;
    if (a.sizeLow != b.sizeLow)
        return a.sizeLow < b.sizeLow;
    if (a.writeHigh != b.writeHigh)
        return a.writeHigh < b.writeHigh;
    return a.writeLow < b.writeLow;
}

int MarkRememberedFailures(int count, const DWORD *keys, const PictureStamp *stamps, const FailedPicture *remembered,
                           int rememberedCount, BYTE *failed)
{
    if (count <= 0 || rememberedCount <= 0 || keys == NULL || stamps == NULL || remembered == NULL || failed == NULL)
        return 0;
    FailedPicture *sorted = (FailedPicture *)HeapAlloc(GetProcessHeap(), 0,
                                                       sizeof(FailedPicture) * (SIZE_T)rememberedCount);
    if (sorted == NULL)
        return 0;
    CopyMemory(sorted, remembered, sizeof(FailedPicture) * (SIZE_T)rememberedCount);
    std::sort(sorted, sorted + rememberedCount, FailedPictureLess);
    int marked = 0;
    for (int i = 0; i < count; ++i) {
        FailedPicture record = FailedPictureOf(keys[i], &stamps[i]);
        if (std::binary_search(sorted, sorted + rememberedCount, record, FailedPictureLess)) {
            failed[i] = PictureFailedBefore;
            ++marked;
        }
    }
    HeapFree(GetProcessHeap(), 0, sorted);
    return marked;
}

int RememberedFailuresOf(int count, const DWORD *keys, const PictureStamp *stamps, const BYTE *failed,
                         FailedPicture *records, int limit)
{
    int n = 0;
    if (keys == NULL || stamps == NULL || failed == NULL || records == NULL)
        return 0;
    for (BYTE mark : {(BYTE)PictureFailedBefore, (BYTE)PictureFailedNow}) {
        for (int i = 0; i < count && n < limit; ++i) {
            if (failed[i] == mark)
                records[n++] = FailedPictureOf(keys[i], &stamps[i]);
        }
    }
    return n;
}

// Growing arrays of the names read so far, at most `limit` of them.
struct NameList {
    int count;
    int capacity;
    int limit;
    WCHAR *names;
    PictureStamp *stamps;
};

static BOOL AddName(NameList *list, const WIN32_FIND_DATAW *found)
{
    const WCHAR *name = found->cFileName;
    if (list->count >= list->limit)
        return FALSE;
    if (list->count == list->capacity) {
        int capacity = list->capacity == 0 ? 64 : list->capacity * 2;
        if (capacity > list->limit)
            capacity = list->limit;
        SIZE_T bytes = (SIZE_T)capacity * PicturePathChars * sizeof(WCHAR);
        WCHAR *names = list->names == NULL ? (WCHAR *)HeapAlloc(GetProcessHeap(), 0, bytes)
                                           : (WCHAR *)HeapReAlloc(GetProcessHeap(), 0, list->names, bytes);
        if (names == NULL)
            return FALSE;
        list->names = names;
        SIZE_T stampBytes = (SIZE_T)capacity * sizeof(PictureStamp);
        PictureStamp *stamps = list->stamps == NULL
            ? (PictureStamp *)HeapAlloc(GetProcessHeap(), 0, stampBytes)
            : (PictureStamp *)HeapReAlloc(GetProcessHeap(), 0, list->stamps, stampBytes);
        if (stamps == NULL)
            return FALSE;
        list->stamps = stamps;
        list->capacity = capacity;
    }
    if (FAILED(StringCchCopyW(list->names + (SIZE_T)list->count * PicturePathChars, PicturePathChars, name)))
        return TRUE;   // a name that does not fit is no picture the clock can find
    PictureStamp *stamp = &list->stamps[list->count];
    stamp->size = ((ULONGLONG)found->nFileSizeHigh << 32) | found->nFileSizeLow;
    stamp->lastWrite = found->ftLastWriteTime;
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
        // An empty file is no picture: it never takes a place (nor memory) in the list.
        if (found.nFileSizeLow == 0 && found.nFileSizeHigh == 0)
            continue;
        if (!AddName(list, &found))
            break;
        ++added;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return added;
}

void ReadPictureCycle(const Settings *settings, PictureCycle *cycle)
{
    ReadPictureCycleOf(settings, MaxCyclePictures, cycle);
}

void ReadPictureCycleOf(const Settings *settings, int limit, PictureCycle *cycle)
{
    ZeroMemory(cycle, sizeof(*cycle));
    cycle->chosen = -1;
    NameList list;
    ZeroMemory(&list, sizeof(list));
    list.limit = limit > 0 ? limit : 1;
    int own = AddFolderPictures(&list, settings->userFolder);
    if (own == 0 || settings->changeOwnOnly == ChangeAllPictures)
        AddFolderPictures(&list, settings->installFolder);
    if (list.count == 0) {
        if (list.names != NULL)
            HeapFree(GetProcessHeap(), 0, list.names);
        if (list.stamps != NULL)
            HeapFree(GetProcessHeap(), 0, list.stamps);
        return;
    }
    // Sorted by name, case ignored; a name in both folders once (the user's copy is the one drawn).
    int *order = (int *)HeapAlloc(GetProcessHeap(), 0, sizeof(int) * (SIZE_T)list.count);
    WCHAR *names = (WCHAR *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)list.count * PicturePathChars * sizeof(WCHAR));
    BYTE *failed = (BYTE *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (SIZE_T)list.count);
    PictureStamp *stamps = (PictureStamp *)HeapAlloc(GetProcessHeap(), 0, sizeof(PictureStamp) * (SIZE_T)list.count);
    if (order == NULL || names == NULL || failed == NULL || stamps == NULL) {
        HeapFree(GetProcessHeap(), 0, list.names);
        HeapFree(GetProcessHeap(), 0, list.stamps);
        if (stamps != NULL)
            HeapFree(GetProcessHeap(), 0, stamps);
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
        stamps[count] = list.stamps[order[i]];
        if (cycle->chosen < 0 && CompareStringOrdinal(name, -1, settings->fileDial, -1, TRUE) == CSTR_EQUAL)
            cycle->chosen = count;
        ++count;
    }
    HeapFree(GetProcessHeap(), 0, order);
    HeapFree(GetProcessHeap(), 0, list.names);
    HeapFree(GetProcessHeap(), 0, list.stamps);
    DWORD *keys = (DWORD *)HeapAlloc(GetProcessHeap(), 0, sizeof(DWORD) * (SIZE_T)count);
    int *runOrder = (int *)HeapAlloc(GetProcessHeap(), 0, sizeof(int) * (SIZE_T)count);
    if (keys == NULL || runOrder == NULL) {
        HeapFree(GetProcessHeap(), 0, names);
        HeapFree(GetProcessHeap(), 0, failed);
        HeapFree(GetProcessHeap(), 0, stamps);
        if (keys != NULL)
            HeapFree(GetProcessHeap(), 0, keys);
        if (runOrder != NULL)
            HeapFree(GetProcessHeap(), 0, runOrder);
        cycle->chosen = -1;
        return;
    }
    for (int i = 0; i < count; ++i)
        keys[i] = PictureNameKey(names + (SIZE_T)i * PicturePathChars);
    cycle->count = count;
    cycle->names = names;
    cycle->failed = failed;
    cycle->keys = keys;
    cycle->stamps = stamps;
    // Until the run is started: round 0 of the whole list, the chosen picture first.
    cycle->order = runOrder;
    cycle->orderCount = OrderRound(count, keys, 0, NULL, 0, cycle->chosen, runOrder);
}

void StartPictureCycle(PictureCycle *cycle, const SlideshowPlace *place, const Settings *settings,
                       const SYSTEMTIME *start)
{
    cycle->startSlot = ChangeSlot(start, settings->changeEvery);
    if (cycle->shown != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->shown);
    cycle->shown = NULL;
    cycle->shownCount = 0;
    if (cycle->count == 0 || cycle->order == NULL)
        return;
    BOOL keepShown = FALSE;
    cycle->orderCount = StartSlideshow(place, settings->fileDial, cycle->chosen, cycle->count, cycle->keys,
                                       &cycle->round, cycle->order, &keepShown);
    if (keepShown && place->shownCount > 0) {
        cycle->shown = (DWORD *)HeapAlloc(GetProcessHeap(), 0, sizeof(DWORD) * (SIZE_T)place->shownCount);
        if (cycle->shown != NULL) {
            CopyMemory(cycle->shown, place->shown, sizeof(DWORD) * (SIZE_T)place->shownCount);
            cycle->shownCount = place->shownCount;
        }
    }
}

// The changes since the run's start, none for a time before it (the clock was set back).
static long long ChangesSinceStart(const PictureCycle *cycle, const SYSTEMTIME *time, DWORD changeEvery)
{
    long long changes = ChangeSlot(time, changeEvery) - cycle->startSlot;
    return changes > 0 ? changes : 0;
}

int CyclePictureAt(const PictureCycle *cycle, const SYSTEMTIME *time, DWORD changeEvery, int clockIndex)
{
    if (cycle == NULL || cycle->count == 0)
        return -1;
    return SlideshowPictureAt(cycle->count, cycle->keys, cycle->failed, cycle->round, cycle->order, cycle->orderCount,
                              ChangesSinceStart(cycle, time, changeEvery) + (clockIndex > 0 ? clockIndex : 0));
}

void CyclePlaceAt(const PictureCycle *cycle, const SYSTEMTIME *time, DWORD changeEvery, int clockCount,
                  const WCHAR *fileDial, SlideshowPlace *place)
{
    long long positions = cycle->count > 0 ? ChangesSinceStart(cycle, time, changeEvery) + clockCount : 0;
    SlideshowPlaceAfter(cycle->count, cycle->keys, cycle->failed, cycle->round, cycle->shown, cycle->shownCount,
                        cycle->order, cycle->orderCount, positions, fileDial, place);
}

void ReleasePictureCycle(PictureCycle *cycle)
{
    if (cycle->names != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->names);
    if (cycle->failed != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->failed);
    if (cycle->keys != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->keys);
    if (cycle->stamps != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->stamps);
    if (cycle->order != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->order);
    if (cycle->shown != NULL)
        HeapFree(GetProcessHeap(), 0, cycle->shown);
    ZeroMemory(cycle, sizeof(*cycle));
    cycle->chosen = -1;
}

const WCHAR *CyclePictureName(const PictureCycle *cycle, int index)
{
    if (cycle == NULL || index < 0 || index >= cycle->count)
        return NULL;
    return cycle->names + (SIZE_T)index * PicturePathChars;
}

const WCHAR slideshowKeyName[] = L"Slideshow";

static BOOL BuildSlideshowKeyPath(WCHAR *path, size_t chars)
{
    return SUCCEEDED(StringCchPrintfW(path, chars, L"%ls\\%ls", settingsKeyPath, slideshowKeyName));
}

// Opens the user's Slideshow key to read (FALSE where there is none), or to write, made where
// it is not there yet (the Win32 error code).
static BOOL OpenSlideshowKeyToRead(HKEY *key)
{
    WCHAR path[PicturePathChars];
    *key = NULL;
    return BuildSlideshowKeyPath(path, ARRAYSIZE(path))
        && RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, key) == ERROR_SUCCESS;
}

static LONG OpenSlideshowKeyToWrite(HKEY *key)
{
    WCHAR path[PicturePathChars];
    *key = NULL;
    if (!BuildSlideshowKeyPath(path, ARRAYSIZE(path)))
        return ERROR_BUFFER_OVERFLOW;
    return RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, NULL, key, NULL);
}

// Reads value `name` of `key`, REG_BINARY records of recordSize bytes each, into `records`
// (`capacity` bytes); how many records it holds, 0 for a value of another type or size.
static int QueryRecords(HKEY key, const WCHAR *name, void *records, DWORD capacity, DWORD recordSize)
{
    DWORD type = 0;
    DWORD size = capacity;
    if (RegQueryValueExW(key, name, NULL, &type, (BYTE *)records, &size) == ERROR_SUCCESS && type == REG_BINARY
        && size % recordSize == 0)
        return (int)(size / recordSize);
    return 0;
}

static const WCHAR failedValueName[] = L"failed";

void LoadFailedPictures(FailedPictures *failures)
{
    failures->count = 0;
    HKEY key = NULL;
    if (!OpenSlideshowKeyToRead(&key))
        return;
    failures->count = QueryRecords(key, failedValueName, failures->pictures, sizeof(failures->pictures),
                                   sizeof(FailedPicture));
    RegCloseKey(key);
}

DWORD SaveFailedPictures(const FailedPictures *failures)
{
    HKEY key = NULL;
    LONG result = OpenSlideshowKeyToWrite(&key);
    if (result != ERROR_SUCCESS)
        return (DWORD)result;
    int count = failures->count < 0 ? 0 : failures->count > MaxRememberedFailures ? MaxRememberedFailures
                                                                                  : failures->count;
    result = RegSetValueExW(key, failedValueName, 0, REG_BINARY, (const BYTE *)failures->pictures,
                            (DWORD)(count * sizeof(FailedPicture)));
    RegCloseKey(key);
    return (DWORD)result;
}

// One list for the load and the save, on the window's thread only (80 KB: not on the stack).
static FailedPictures cycleFailures;

int LoadCycleFailures(PictureCycle *cycle)
{
    LoadFailedPictures(&cycleFailures);
    return MarkRememberedFailures(cycle->count, cycle->keys, cycle->stamps, cycleFailures.pictures,
                                  cycleFailures.count, cycle->failed);
}

DWORD SaveCycleFailures(const PictureCycle *cycle)
{
    cycleFailures.count = RememberedFailuresOf(cycle->count, cycle->keys, cycle->stamps, cycle->failed,
                                               cycleFailures.pictures, MaxRememberedFailures);
    return SaveFailedPictures(&cycleFailures);
}

void LoadSlideshowPlace(SlideshowPlace *place)
{
    ZeroMemory(place, sizeof(*place));
    HKEY key = NULL;
    if (!OpenSlideshowKeyToRead(&key))
        return;
    DWORD round = 0;
    if (QueryDwordValue(key, L"round", &round))
        place->round = round;
    WCHAR chosen[SettingsTextChars];
    if (QueryStringValue(key, L"chosen", chosen))
        StringCchCopyW(place->chosen, ARRAYSIZE(place->chosen), chosen);
    place->shownCount = QueryRecords(key, L"shown", place->shown, sizeof(place->shown), sizeof(DWORD));
    RegCloseKey(key);
}

DWORD SaveSlideshowPlace(const SlideshowPlace *place)
{
    HKEY key = NULL;
    LONG result = OpenSlideshowKeyToWrite(&key);
    if (result != ERROR_SUCCESS)
        return (DWORD)result;
    int shownCount = place->shownCount < 0 ? 0 : place->shownCount > MaxShownKeys ? MaxShownKeys : place->shownCount;
    DWORD round = place->round;
    WCHAR chosen[PicturePathChars];
    StringCchCopyW(chosen, ARRAYSIZE(chosen), place->chosen);
    LONG first = RegSetValueExW(key, L"round", 0, REG_DWORD, (const BYTE *)&round, sizeof(round));
    result = RegSetValueExW(key, L"shown", 0, REG_BINARY, (const BYTE *)place->shown,
                            (DWORD)(shownCount * sizeof(DWORD)));
    if (first == ERROR_SUCCESS)
        first = result;
    result = RegSetValueExW(key, L"chosen", 0, REG_SZ, (const BYTE *)chosen,
                            (DWORD)((wcslen(chosen) + 1) * sizeof(WCHAR)));
    if (first == ERROR_SUCCESS)
        first = result;
    RegCloseKey(key);
    return (DWORD)first;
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
        index = CyclePictureAt(cycle, time, settings->changeEvery, clockIndex);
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
