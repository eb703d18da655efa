// The order the middle picture changes in: rounds in which every picture comes once, across
// restarts; a run led by a picture chosen since the last, else going on from the saved place;
// pictures added joining the round, removed and failed ones skipped; each monitor k places
// on; and the slots and seconds the changes fall on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <windows.h>
#define STRSAFE_NO_DEPRECATE   // the older tests below copy with wcscpy
#include <strsafe.h>

#include "render/picture_path.h"
#include "settings/picture_cycle.h"

namespace {

SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME time;
    ZeroMemory(&time, sizeof(time));
    time.wYear = (WORD)year;
    time.wMonth = (WORD)month;
    time.wDay = (WORD)day;
    time.wHour = (WORD)hour;
    time.wMinute = (WORD)minute;
    time.wSecond = (WORD)second;
    return time;
}

TEST(PictureOrder, DayNumbersAndSlots)
{
    EXPECT_EQ(DayNumber(2000, 1, 1), 0);
    EXPECT_EQ(DayNumber(2000, 3, 1), 60);   // 2000 was a leap year
    EXPECT_EQ(DayNumber(2001, 1, 1), 366);
    EXPECT_EQ(DayNumber(1999, 12, 31), -1);
    EXPECT_EQ(DayNumber(2026, 12, 18) - DayNumber(2026, 12, 17), 1);
    EXPECT_EQ(DayNumber(2027, 1, 1) - DayNumber(2026, 12, 31), 1);
    EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);   // 2100 is none
    const struct {
        SYSTEMTIME time;
        DWORD every;
        long long slot;
        int toNext;
    } cases[] = {
        {At(2000, 1, 1, 0, 0, 0), 1, 0, 60},
        {At(2000, 1, 1, 0, 4, 59), 5, 0, 1},
        {At(2000, 1, 1, 0, 5, 0), 5, 1, 300},
        {At(2000, 1, 2, 0, 0, 30), 60, 24, 3570},
        {At(2000, 1, 2, 23, 59, 59), 1440, 1, 1},
        {At(1999, 12, 31, 23, 59, 0), 15, -1, 60},       // before 2000 the slots count down
        {At(2026, 12, 18, 10, 8, 30), 7, (DayNumber(2026, 12, 18) * 1440 + 608) / 7, -1},
        {At(2026, 12, 18, 10, 8, 30), 0, 0, -1},          // never
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ChangeSlot(&c.time, c.every), c.slot) << c.every;
        if (c.toNext >= 0 || c.every == 0) {
            EXPECT_EQ(SecondsToNextChange(&c.time, c.every), c.toNext) << c.every;
        }
    }
    SYSTEMTIME evening = At(2026, 12, 18, 23, 59, 30);
    EXPECT_EQ(SecondsToMidnight(&evening), 30);
    SYSTEMTIME morning = At(2026, 12, 18, 0, 0, 0);
    EXPECT_EQ(SecondsToMidnight(&morning), 86400);
}

// A list of pictures as the cycle holds it: names and their keys.
struct PictureList {
    std::vector<std::wstring> names;
    std::vector<DWORD> keys;
};

PictureList ListOf(int count, int firstNumber = 0)
{
    PictureList list;
    for (int i = 0; i < count; ++i) {
        list.names.push_back(L"photo-" + std::to_wstring(firstNumber + i) + L".jpg");
        list.keys.push_back(PictureNameKey(list.names.back().c_str()));
    }
    return list;
}

// One run of a slideshow over `list`, from `place` (NULL: the render tool's round 0).
struct SlideRun {
    DWORD round = 0;
    std::vector<int> order;
    std::vector<DWORD> shownBefore;
};

SlideRun StartRun(const PictureList &list, const SlideshowPlace *place, const wchar_t *fileDial, int chosen)
{
    SlideRun run;
    run.order.resize(list.keys.size() + 1);
    BOOL keepShown = FALSE;
    int n = StartSlideshow(place, fileDial, chosen, (int)list.keys.size(), list.keys.data(), &run.round,
                           run.order.data(), &keepShown);
    run.order.resize(n);
    if (keepShown)
        run.shownBefore.assign(place->shown, place->shown + place->shownCount);
    return run;
}

int PictureAt(const PictureList &list, const SlideRun &run, long long position, const BYTE *failed = NULL)
{
    return SlideshowPictureAt((int)list.keys.size(), list.keys.data(), failed, run.round, run.order.data(),
                              (int)run.order.size(), position);
}

void PlaceAfter(const PictureList &list, const SlideRun &run, long long positions, const wchar_t *fileDial,
                SlideshowPlace *place, const BYTE *failed = NULL)
{
    SlideshowPlaceAfter((int)list.keys.size(), list.keys.data(), failed, run.round, run.shownBefore.data(),
                        (int)run.shownBefore.size(), run.order.data(), (int)run.order.size(), positions, fileDial,
                        place);
}

TEST(PictureOrder, NameKeysIgnoreCaseAndTellNamesApart)
{
    EXPECT_EQ(PictureNameKey(L"Photo-01.JPG"), PictureNameKey(L"photo-01.jpg"));
    EXPECT_EQ(PictureNameKey(L"\u00C9t\u00E9.png"), PictureNameKey(L"\u00E9T\u00C9.PNG"));
    std::set<DWORD> keys;
    for (int i = 0; i < 5000; ++i)
        keys.insert(PictureNameKey((L"photo-" + std::to_wstring(i) + L".jpg").c_str()));
    EXPECT_EQ(keys.size(), 5000u);
    // Each round another shuffle.
    PictureList list = ListOf(20);
    std::vector<int> round1(20), round2(20);
    OrderRound(20, list.keys.data(), 1, NULL, 0, -1, round1.data());
    OrderRound(20, list.keys.data(), 2, NULL, 0, -1, round2.data());
    EXPECT_NE(round1, round2);
}

// A table of starts: what the saved place and the chosen picture give the run.
TEST(PictureOrder, ARunStartsWithAPictureChosenSinceElseWhereTheLastLeftOff)
{
    PictureList list = ListOf(5);
    const wchar_t *chosenName = L"photo-3.jpg";
    SlideshowPlace *place = new SlideshowPlace;
    struct StartCase {
        const char *what;
        bool hasPlace;
        DWORD placeRound;
        const wchar_t *placeChosen;
        std::vector<int> shown;        // indexes of the list shown in that round
        std::vector<DWORD> strayKeys;  // shown pictures that are gone from the list
        DWORD round;                   // the run's
        int first;                     // its first picture, -1: any
        int length;                    // how many of its round are left
    } cases[] = {
        {"the render tool: round 0, the chosen first", false, 0, L"", {}, {}, 0, 3, 5},
        {"no place saved yet: a new round, the chosen first", true, 0, L"", {}, {}, 1, 3, 5},
        {"chosen since the last run", true, 6, L"photo-1.jpg", {0, 1}, {}, 7, 3, 5},
        {"chosen since, its case changed only: the same", true, 6, L"PHOTO-3.JPG", {0, 1}, {}, 6, -1, 3},
        {"the same chosen: on from the place", true, 6, chosenName, {0, 1}, {}, 6, -1, 3},
        {"the round done: the next", true, 6, chosenName, {0, 1, 2, 3, 4}, {}, 7, -1, 5},
        {"removed pictures shown: ignored", true, 6, chosenName, {4}, {0x12345678u, 0x9ABCDEFu}, 6, -1, 4},
        {"nothing shown yet in the round", true, 2, chosenName, {}, {}, 2, -1, 5},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.what);
        ZeroMemory(place, sizeof(*place));
        place->round = c.placeRound;
        wcscpy(place->chosen, c.placeChosen);
        for (int i : c.shown)
            place->shown[place->shownCount++] = list.keys[i];
        for (DWORD key : c.strayKeys)
            place->shown[place->shownCount++] = key;
        SlideRun run = StartRun(list, c.hasPlace ? place : NULL, chosenName, 3);
        EXPECT_EQ(run.round, c.round);
        ASSERT_EQ((int)run.order.size(), c.length);
        if (c.first >= 0) {
            EXPECT_EQ(run.order[0], c.first);
        }
        std::set<int> left(run.order.begin(), run.order.end());
        EXPECT_EQ((int)left.size(), c.length) << "each picture once";
        if (run.round == c.placeRound) {
            for (int i : c.shown)
                EXPECT_EQ(left.count(i), 0u) << "picture " << i << " was shown in this round";
        }
    }
    delete place;
}

// Runs of any length one after the other, each from the place the last saved, show every
// picture once a round: the shows split into whole rounds of every picture.
TEST(PictureOrder, EveryPictureOnceARoundAcrossRestarts)
{
    for (int count : {1, 2, 7, 40}) {
        for (int monitors = 1; monitors <= 3; ++monitors) {
            SCOPED_TRACE(testing::Message() << count << " pictures, " << monitors << " monitors");
            PictureList list = ListOf(count);
            const wchar_t *chosen = L"photo-0.jpg";
            SlideshowPlace *place = new SlideshowPlace;
            ZeroMemory(place, sizeof(*place));
            std::vector<int> shows;   // in the order first shown, by any monitor
            const int runLengths[] = {0, 1, 3, 2, 5, 1, 8, 13, 4};
            for (int changes : runLengths) {
                SlideRun run = StartRun(list, place, chosen, 0);
                // Monitor k shows k places on: after `changes` changes positions 0 to
                // changes + monitors - 1 have been shown.
                long long shown = changes + monitors;
                for (long long p = 0; p < shown; ++p)
                    shows.push_back(PictureAt(list, run, p));
                for (int step = 0; step <= changes; ++step) {
                    std::set<int> atOnce;
                    for (int k = 0; k < monitors; ++k)
                        atOnce.insert(PictureAt(list, run, step + k));
                    EXPECT_EQ((int)atOnce.size(), monitors < count ? monitors : count) << "each monitor another";
                }
                PlaceAfter(list, run, shown, chosen, place);
            }
            // The first run starts with the chosen picture; rounds hold each picture once.
            ASSERT_FALSE(shows.empty());
            EXPECT_EQ(shows[0], 0);
            for (size_t start = 0; start + count <= shows.size(); start += count) {
                std::set<int> round(shows.begin() + start, shows.begin() + start + count);
                EXPECT_EQ((int)round.size(), count) << "the round from show " << start;
            }
            delete place;
        }
    }
}

// Pictures added between runs join the round they find; removed ones are skipped.
TEST(PictureOrder, AddedPicturesJoinTheRoundAndRemovedOnesAreSkipped)
{
    PictureList before = ListOf(6);
    SlideshowPlace *place = new SlideshowPlace;
    ZeroMemory(place, sizeof(*place));
    SlideRun first = StartRun(before, place, L"photo-0.jpg", 0);
    std::set<std::wstring> shown;
    for (int p = 0; p < 3; ++p)
        shown.insert(before.names[PictureAt(before, first, p)]);
    PlaceAfter(before, first, 3, L"photo-0.jpg", place);
    EXPECT_EQ(place->shownCount, 3);

    // Two added, one not yet shown removed.
    PictureList after = ListOf(6);
    std::wstring removed;
    for (size_t i = 0; i < after.names.size(); ++i) {
        if (!shown.count(after.names[i])) {
            removed = after.names[i];
            after.names.erase(after.names.begin() + i);
            after.keys.erase(after.keys.begin() + i);
            break;
        }
    }
    PictureList added = ListOf(2, 100);
    after.names.insert(after.names.end(), added.names.begin(), added.names.end());
    after.keys.insert(after.keys.end(), added.keys.begin(), added.keys.end());
    ASSERT_EQ(after.names[0], L"photo-0.jpg");
    SlideRun second = StartRun(after, place, L"photo-0.jpg", 0);
    EXPECT_EQ(second.round, first.round) << "the same round goes on";
    std::set<std::wstring> rest;
    for (int i : second.order)
        rest.insert(after.names[i]);
    std::set<std::wstring> expected = {added.names[0], added.names[1]};
    for (const std::wstring &name : before.names)
        if (!shown.count(name) && name != removed)
            expected.insert(name);
    EXPECT_EQ(rest, expected);
    delete place;
}

// A picture that failed is skipped wherever it comes, and leaves no place in the saved round.
TEST(PictureOrder, PicturesThatFailedAreSkipped)
{
    for (int count : {2, 7, 300}) {
        for (int monitors = 1; monitors <= 3; ++monitors) {
            SCOPED_TRACE(testing::Message() << count << " pictures, " << monitors << " monitors");
            PictureList list = ListOf(count);
            std::vector<BYTE> failed(count, 0);
            failed[1] = 1;
            failed[count - 1] = 1;
            int left = 0;
            for (BYTE f : failed)
                left += f ? 0 : 1;
            SlideRun run = StartRun(list, NULL, L"photo-1.jpg", 1);   // the chosen one failed too
            if (left == 0) {
                EXPECT_EQ(PictureAt(list, run, 0, failed.data()), -1);
                continue;
            }
            for (int k = 0; k < monitors; ++k) {
                std::vector<int> seen(count, 0);
                for (long long p = 0; p < left; ++p) {
                    int index = PictureAt(list, run, p + k, failed.data());
                    ASSERT_GE(index, 0);
                    EXPECT_FALSE(failed[index]) << "picture " << index << " failed";
                    ++seen[index];
                }
                if (k == 0) {
                    for (int i = 0; i < count; ++i)
                        EXPECT_EQ(seen[i], failed[i] ? 0 : 1) << "picture " << i;
                }
            }
            SlideshowPlace *place = new SlideshowPlace;
            PlaceAfter(list, run, 1, L"photo-1.jpg", place, failed.data());
            // One shown, unless it was the only one (its round is then over).
            EXPECT_EQ(place->shownCount, left > 1 ? 1 : 0);
            if (place->shownCount > 0) {
                EXPECT_NE(place->shown[0], list.keys[1]) << "the failed picture counts as not shown";
            }
            delete place;
        }
    }
    // All failed: none to show.
    PictureList three = ListOf(3);
    BYTE all[3] = {1, 1, 1};
    SlideRun run = StartRun(three, NULL, L"photo-0.jpg", 0);
    EXPECT_EQ(PictureAt(three, run, 0, all), -1);
    EXPECT_EQ(PictureAt(three, run, 7, all), -1);
}

// The key of a face changes with the slot where the picture changes (full screen only) and
// with the day where the date shows; the seconds to the next key come from the nearer of both.
TEST(PictureOrder, WhatDecidesAFaceAndWhenItChanges)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    SYSTEMTIME before = At(2026, 12, 18, 23, 59, 50);
    SYSTEMTIME after = At(2026, 12, 19, 0, 0, 5);
    const struct {
        DWORD every;
        DWORD showDate;
        BOOL fullScreen;
        bool sameAcrossMidnight;
        int toNext;
    } cases[] = {
        {0, DateHidden, TRUE, true, -1},
        {0, DateShown, TRUE, false, 10},
        {15, DateHidden, TRUE, false, 10},
        {15, DateHidden, FALSE, true, -1},   // the preview keeps the chosen picture
        {15, DateShown, FALSE, false, 10},
        {7, DateHidden, TRUE, false, 0},     // filled in below
    };
    for (const auto &c : cases) {
        settings.changeEvery = c.every;
        settings.showDate = c.showDate;
        FaceKey a = FaceKeyAt(&settings, c.fullScreen, &before);
        FaceKey b = FaceKeyAt(&settings, c.fullScreen, &after);
        EXPECT_EQ(SameFaceKey(&a, &b) != FALSE, c.sameAcrossMidnight) << c.every << " " << c.showDate;
        int expected = c.every == 7 ? SecondsToNextChange(&before, 7) : c.toNext;
        EXPECT_EQ(SecondsToNextFace(&settings, c.fullScreen, &before), expected) << c.every << " " << c.showDate;
    }
    // A picture fixed by a policy's full path never changes.
    settings.changeEvery = 1;
    settings.showDate = DateHidden;
    wcscpy(settings.fileDial, L"C:\\Pictures\\school.png");
    settings.managed = ManagedFileDial;
    EXPECT_FALSE(PictureChanges(&settings, TRUE));
    settings.managed = 0;
    EXPECT_TRUE(PictureChanges(&settings, TRUE));
}

// A folder of the test's own with an "Image" folder of `full` pictures' worth of bytes and
// `empty` empty files, removed at the end.
struct CycleFolder {
    std::wstring root;
    std::vector<std::wstring> files;
    CycleFolder(int full, int empty)
    {
        WCHAR temp[MAX_PATH];
        GetTempPathW(ARRAYSIZE(temp), temp);
        root = std::wstring(temp) + L"cycle_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(root.c_str(), NULL);
        CreateDirectoryW((root + L"\\Image").c_str(), NULL);
        for (int i = 0; i < full + empty; ++i) {
            std::wstring name = (i < full ? L"photo-" : L"empty-") + std::to_wstring(100 + i) + L".jpg";
            std::wstring path = root + L"\\Image\\" + name;
            HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            if (i < full) {
                DWORD written = 0;
                WriteFile(file, "\xFF\xD8\xFF", 3, &written, NULL);
            }
            CloseHandle(file);
            files.push_back(path);
        }
    }
    ~CycleFolder()
    {
        for (const std::wstring &file : files)
            DeleteFileW(file.c_str());
        RemoveDirectoryW((root + L"\\Image").c_str());
        RemoveDirectoryW(root.c_str());
    }
};

Settings CycleSettings(const std::wstring &folder)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), folder.c_str());
    settings.userFolder[0] = L'\0';
    return settings;
}

// Empty files never take a place in the list, and the list holds at most its limit however
// many files the folder has: its names' memory is bounded.
TEST(PictureList, EmptyFilesAreLeftOutAndTheListIsBounded)
{
    CycleFolder folder(6, 5);
    Settings settings = CycleSettings(folder.root);
    PictureCycle cycle;
    ReadPictureCycle(&settings, &cycle);
    EXPECT_EQ(cycle.count, 6);
    for (int i = 0; i < cycle.count; ++i)
        EXPECT_EQ(wcsncmp(CyclePictureName(&cycle, i), L"photo-", 6), 0) << i;
    ReleasePictureCycle(&cycle);
    for (int limit : {1, 4, 6, 50}) {
        SCOPED_TRACE(limit);
        ReadPictureCycleOf(&settings, limit, &cycle);
        EXPECT_EQ(cycle.count, limit < 6 ? limit : 6);
        for (int i = 0; i < cycle.count; ++i)
            EXPECT_EQ(wcsncmp(CyclePictureName(&cycle, i), L"photo-", 6), 0) << i;
        ReleasePictureCycle(&cycle);
    }
    EXPECT_GE((int)MaxCyclePictures, 1000);
    EXPECT_LE((unsigned long long)MaxCyclePictures * PicturePathChars * sizeof(WCHAR), 8ull << 20)
        << "the names of a full list take more than 8 MB";
}

// The failed pictures remembered between runs: a record names a file by its name key, size
// and last write, so that a file replaced since is tried again.
PictureStamp Stamp(ULONGLONG size, DWORD writeLow, DWORD writeHigh)
{
    PictureStamp stamp;
    stamp.size = size;
    stamp.lastWrite.dwLowDateTime = writeLow;
    stamp.lastWrite.dwHighDateTime = writeHigh;
    return stamp;
}

struct RememberedCase {
    const char *what;
    DWORD key;
    PictureStamp stamp;   // of picture 1 in the list now
    bool marked;
};

TEST(FailedPictures, ARememberedFailureMarksOnlyTheSameFileUnchanged)
{
    // Remembered: picture 1 as it was, a 5 GB file's size, and another list's picture.
    const DWORD keys[3] = {PictureNameKey(L"a.jpg"), PictureNameKey(L"b.png"), PictureNameKey(L"c.gif")};
    const PictureStamp was = Stamp(1234, 0x89ABCDEF, 0x01D9);
    const RememberedCase cases[] = {
        {"the same name, size and last write", keys[1], was, true},
        {"the name in other case", PictureNameKey(L"B.PNG"), was, true},
        {"replaced: another size", keys[1], Stamp(1235, 0x89ABCDEF, 0x01D9), false},
        {"replaced: the same size, written later", keys[1], Stamp(1234, 0x89ABCDF0, 0x01D9), false},
        {"the same low time, another high one", keys[1], Stamp(1234, 0x89ABCDEF, 0x01DA), false},
        {"the same low size, another high one", keys[1], Stamp(1234 + (1ull << 32), 0x89ABCDEF, 0x01D9), false},
        {"another name", PictureNameKey(L"d.png"), was, false},
    };
    for (const RememberedCase &c : cases) {
        SCOPED_TRACE(c.what);
        PictureStamp before[3] = {Stamp(10, 1, 2), was, Stamp(30, 5, 6)};
        FailedPicture records[3];
        BYTE all[3] = {PictureFailedNow, PictureFailedNow, PictureFailedNow};
        ASSERT_EQ(RememberedFailuresOf(3, keys, before, all, records, 3), 3);
        // What was remembered, but picture 1 named by the case; picture 0's record lost (not remembered).
        records[1].key = c.key;
        PictureStamp now[3] = {Stamp(10, 1, 3), c.stamp, Stamp(30, 5, 6)};
        DWORD keysNow[3] = {keys[0], keys[1], keys[2]};
        BYTE failed[3] = {0, 0, 0};
        int marked = MarkRememberedFailures(3, keysNow, now, records, 3, failed);
        EXPECT_EQ(failed[0], PictureNotFailed) << "picture 0 was written since";
        EXPECT_EQ(failed[1], c.marked ? PictureFailedBefore : PictureNotFailed);
        EXPECT_EQ(failed[2], PictureFailedBefore);
        EXPECT_EQ(marked, c.marked ? 2 : 1);
    }
}

TEST(FailedPictures, TheRecordsKeptAreBoundedTheEarlierFailuresFirst)
{
    const int count = 10;
    DWORD keys[count];
    PictureStamp stamps[count];
    for (int i = 0; i < count; ++i) {
        keys[i] = PictureNameKey((L"p" + std::to_wstring(i) + L".png").c_str());
        stamps[i] = Stamp(100 + i, (DWORD)i, 0);
    }
    // Pictures 1, 4 and 8 failed in this run, 6 and 9 were remembered; the rest show.
    BYTE failed[count] = {0, PictureFailedNow, 0, 0, PictureFailedNow, 0, PictureFailedBefore, 0, PictureFailedNow,
                          PictureFailedBefore};
    const struct {
        int limit;
        std::vector<int> kept;
    } cases[] = {
        {10, {6, 9, 1, 4, 8}},
        {5, {6, 9, 1, 4, 8}},
        {3, {6, 9, 1}},
        {1, {6}},
        {0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        FailedPicture records[count];
        int n = RememberedFailuresOf(count, keys, stamps, failed, records, c.limit);
        ASSERT_EQ(n, (int)c.kept.size());
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(records[j].key, keys[c.kept[j]]) << j;
            EXPECT_EQ(records[j].sizeLow, 100u + (DWORD)c.kept[j]) << j;
            EXPECT_EQ(records[j].writeLow, (DWORD)c.kept[j]) << j;
        }
    }
    EXPECT_EQ(sizeof(FailedPicture), 20u) << "the registry value's record";
    EXPECT_LE(MaxRememberedFailures * sizeof(FailedPicture), 100u * 1024) << "the registry value grows past 100 KB";
}

// The list holds each file's size and last write, as the folder lists them.
TEST(FailedPictures, TheListHoldsEachFilesSizeAndLastWrite)
{
    CycleFolder folder(3, 0);
    Settings settings = CycleSettings(folder.root);
    PictureCycle cycle;
    ReadPictureCycle(&settings, &cycle);
    ASSERT_EQ(cycle.count, 3);
    ASSERT_NE(cycle.stamps, nullptr);
    for (int i = 0; i < cycle.count; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        std::wstring path = folder.root + L"\\Image\\" + CyclePictureName(&cycle, i);
        ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(cycle.stamps[i].size, 3u) << i;
        EXPECT_EQ(CompareFileTime(&cycle.stamps[i].lastWrite, &data.ftLastWriteTime), 0) << i;
        EXPECT_EQ(cycle.failed[i], PictureNotFailed) << i;
    }
    ReleasePictureCycle(&cycle);
}

}  // namespace
