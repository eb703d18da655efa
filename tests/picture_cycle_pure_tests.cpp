// The order the middle picture changes in: rounds in which every picture comes once, the
// chosen one first, shuffled from the date and time, each monitor k places on, pictures that
// failed skipped; and the slots and seconds the changes fall on.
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

TEST(PictureOrder, AShuffleIsAPermutationForEverySize)
{
    for (DWORD count : {1u, 2u, 3u, 4u, 5u, 7u, 16u, 17u, 1000u, 4999u}) {
        for (unsigned long long seed : {0ull, 1ull, 12345ull}) {
            std::vector<int> seen(count, 0);
            for (DWORD p = 0; p < count; ++p) {
                DWORD q = ShuffledPosition(p, count, seed);
                ASSERT_LT(q, count);
                ++seen[q];
            }
            for (DWORD q = 0; q < count; ++q)
                ASSERT_EQ(seen[q], 1) << count << " seed " << seed;
        }
    }
    // Different seeds give different orders.
    int moved = 0;
    for (DWORD p = 0; p < 100; ++p)
        moved += ShuffledPosition(p, 100, 1) != ShuffledPosition(p, 100, 2) ? 1 : 0;
    EXPECT_GT(moved, 50);
}

// A table over list sizes and monitor counts: every picture once a round, the chosen first,
// each monitor another picture where there are enough, the same for the same slot.
TEST(PictureOrder, EveryPictureOnceARoundTheChosenFirstEachMonitorAnother)
{
    for (int count : {0, 1, 2, 7, 5000}) {
        for (int monitors = 1; monitors <= 3; ++monitors) {
            for (int chosen : {-1, 0, count / 2, count - 1}) {
                if (chosen >= count)
                    continue;
                SCOPED_TRACE(testing::Message() << count << " pictures, " << monitors << " monitors, chosen " << chosen);
                if (count == 0) {
                    EXPECT_EQ(CyclePictureIndex(count, chosen, NULL, 12, 0), -1);
                    continue;
                }
                int first = chosen >= 0 ? chosen : 0;
                int rounds = count == 5000 ? 2 : 4;
                long long start = 3 * (long long)count;   // round 3 of the slots
                for (int k = 0; k < monitors; ++k) {
                    for (int r = 0; r < rounds; ++r) {
                        std::vector<int> seen(count, 0);
                        for (int p = 0; p < count; ++p) {
                            long long slot = start + (long long)r * count + p;
                            int index = CyclePictureIndex(count, chosen, NULL, slot, k);
                            ASSERT_GE(index, 0);
                            ASSERT_LT(index, count);
                            ++seen[index];
                            if (k == 0 && p == 0) {
                                EXPECT_EQ(index, first) << "the round starts with the chosen one";
                            }
                            EXPECT_EQ(CyclePictureIndex(count, chosen, NULL, slot, k), index) << "the same slot";
                        }
                        for (int i = 0; i < count; ++i)
                            ASSERT_EQ(seen[i], 1) << "picture " << i << " in round " << r;
                    }
                }
                // At one time each monitor shows another picture, as long as there are enough.
                for (long long slot = start; slot < start + 2 * count && slot < start + 200; ++slot) {
                    std::set<int> shown;
                    for (int k = 0; k < monitors; ++k)
                        shown.insert(CyclePictureIndex(count, chosen, NULL, slot, k));
                    EXPECT_EQ((int)shown.size(), monitors < count ? monitors : count) << "slot " << slot;
                }
            }
        }
    }
}

TEST(PictureOrder, RoundsAreShuffledDifferentlyAndTheSameTimeShowsTheSamePicture)
{
    const int count = 7;
    std::set<std::vector<int>> orders;
    for (int r = 0; r < 6; ++r) {
        std::vector<int> order;
        for (int p = 0; p < count; ++p)
            order.push_back(CyclePictureIndex(count, 3, NULL, (long long)r * count + p, 0));
        orders.insert(order);
    }
    EXPECT_GE(orders.size(), 4u) << "six rounds, at most two alike";
    // A date and time, as the saver and the render tool compute it, twice.
    SYSTEMTIME time = At(2026, 12, 18, 10, 8, 30);
    for (DWORD every : {1u, 5u, 60u}) {
        long long slot = ChangeSlot(&time, every);
        EXPECT_EQ(CyclePictureIndex(count, 3, NULL, slot, 1), CyclePictureIndex(count, 3, NULL, ChangeSlot(&time, every), 1));
    }
}

TEST(PictureOrder, PicturesThatFailedAreSkippedAndNeverShownAgain)
{
    for (int count : {2, 7, 5000}) {
        for (int monitors = 1; monitors <= 3; ++monitors) {
            SCOPED_TRACE(testing::Message() << count << " pictures, " << monitors << " monitors");
            std::vector<BYTE> failed(count, 0);
            failed[1] = 1;
            failed[count - 1] = 1;
            int chosen = 1;   // the chosen one failed too: the list's first that can be shown leads
            int left = 0;
            for (BYTE f : failed)
                left += f ? 0 : 1;
            if (left == 0) {
                EXPECT_EQ(CyclePictureIndex(count, chosen, failed.data(), 5, 0), -1);
                continue;
            }
            for (int k = 0; k < monitors; ++k) {
                std::vector<int> seen(count, 0);
                for (long long slot = 2 * left; slot < 3 * left; ++slot) {
                    int index = CyclePictureIndex(count, chosen, failed.data(), slot, k);
                    ASSERT_GE(index, 0);
                    EXPECT_FALSE(failed[index]) << "picture " << index << " failed";
                    ++seen[index];
                    if (k == 0 && slot == 2 * left) {
                        EXPECT_EQ(index, 0);
                    }
                }
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(seen[i], failed[i] ? 0 : 1) << "picture " << i;
            }
        }
    }
    // All failed: none to show.
    BYTE all[3] = {1, 1, 1};
    EXPECT_EQ(CyclePictureIndex(3, 0, all, 0, 0), -1);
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

}  // namespace
