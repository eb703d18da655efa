// tickabee-render.exe with pictures over the size limits as wallpaper and middle picture,
// started as a user would: it exits 0 and writes the very frame it writes for a picture
// that does not exist (white where the pictures would be), since each is refused from its
// header. Among them a real JPEG whose header claims 60000 x 60000, which Wine's 64-bit JPEG
// decoder faults on once it is given the file.
#include <gtest/gtest.h>

#include <string>

#include "render_support.h"
#include "robustness_picture_corpus.h"
#include "support/test_support.h"
#include "tools/process_usage.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

const DWORD timeLimitMs = 60000;

const wchar_t *const oversizedNames[] = {L"huge-header.jpg", L"huge-header.png", L"bomb-30000.bmp",
                                         L"real-20000.png"};

class RenderToolPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakePictureFolder(L"tickabee-render-oversized");
        DeleteUserSettings();
        SetInstallPath(CorpusFolder().c_str());
    }
    void TearDown() override
    {
        KillChild(&child);
        DeleteUserSettings();
        DeleteInstallPath();
        RemovePictureFolder(folder);
    }

    // One frame with `picture` as both wallpaper and middle picture, read back; the exit
    // code, and the child's peak working set where the platform tells it.
    DWORD Render(const wchar_t *picture, const wchar_t *outName, PicturePixels *frame, SIZE_T *peakWorkingSet)
    {
        SetUserString(L"fileBack", picture);
        SetUserString(L"fileDial", picture);
        std::wstring out = folder + L"\\" + outName;
        DeleteFileW(out.c_str());
        EXPECT_TRUE(StartChild(CommandLineOf(BuildPath(L"tickabee-render.exe"), L"640x480 10:08:30 \"" + out + L"\""),
                               &child));
        *peakWorkingSet = 0;
        if (child.info.hProcess != NULL && WaitForSingleObject(child.info.hProcess, timeLimitMs) == WAIT_OBJECT_0) {
            SIZE_T peakCommit = 0;
            ReadPeakMemoryUsage(child.info.hProcess, &peakCommit, peakWorkingSet);
        }
        DWORD code = WaitChild(&child, 0);
        if (code == 0) {
            EXPECT_TRUE(ReadPicture(out, frame));
        }
        return code;
    }

    std::wstring folder;
    ChildProcess child = {};
};

TEST_F(RenderToolPictures, PicturesOverTheLimitsAreRefusedAndShowAsMissing)
{
    PicturePixels missing;
    SIZE_T peak = 0;
    ASSERT_EQ(Render(L"no such picture.jpg", L"missing.png", &missing, &peak), 0u);
    ASSERT_EQ(missing.width, 640);
    ASSERT_EQ(missing.height, 480);
    for (const wchar_t *name : oversizedNames) {
        SCOPED_TRACE(Narrow(name));
        PicturePixels frame;
        DWORD start = GetTickCount();
        DWORD code = Render(name, L"frame.png", &frame, &peak);
        if (peak != 0)
            printf("%ls: exit code %lu after %lu ms, peak working set %.1f MB\n", name, (unsigned long)code,
                   (unsigned long)(GetTickCount() - start), peak / 1048576.0);
        else   // the platform did not tell (Wine, for a 32-bit child that has ended)
            printf("%ls: exit code %lu after %lu ms\n", name, (unsigned long)code,
                   (unsigned long)(GetTickCount() - start));
        ASSERT_EQ(code, 0u);
        ASSERT_EQ(frame.width, missing.width);
        ASSERT_EQ(frame.height, missing.height);
        int different = 0;
        for (size_t i = 0; i < frame.pixels.size(); ++i)
            different += frame.pixels[i] != missing.pixels[i] ? 1 : 0;
        EXPECT_EQ(different, 0);
    }
}

}  // namespace
