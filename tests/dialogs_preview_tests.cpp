// The options dialog's live preview: where the clock goes in its box, the preview drawn again
// after a change of the colour, the picture and the text, the same frame as the render tool's
// preview of the same settings, and the dialog answering while the preview's face is drawn
// on its thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/clock_preview.h"
#include "dialogs/dialogs.h"
#include "dialogs_fixture.h"
#include "render/clock.h"
#include "render/face_worker.h"
#include "render/face_worker_testing.h"
#include "render_support.h"

namespace {

// At most this long for the preview to take a change up and draw its face under Wine (its
// goal, about a quarter of a second on Windows, is the benchmark's to measure).
const DWORD previewLimitMs = 10000;

TEST(PreviewPlace, TheMonitorsShapeAsLargeAsFitsInTheMiddleOfTheBox)
{
    const struct {
        int boxWidth, boxHeight, monitorWidth, monitorHeight;
        RECT place;
    } cases[] = {
        {320, 240, 1024, 768, {0, 0, 320, 240}},      // the same shape
        {320, 240, 1920, 1080, {0, 30, 320, 210}},    // wider: bands above and below
        {320, 120, 1024, 768, {80, 0, 240, 120}},     // narrower: bands at the sides
        {300, 200, 1080, 1920, {93, 0, 206, 200}},    // a monitor on its side
        {0, 200, 1024, 768, {0, 0, 0, 0}},            // no box
        {320, 240, 0, 0, {0, 0, 0, 0}},               // no monitor
    };
    for (const auto &c : cases) {
        RECT place = FitPreviewToMonitor(c.boxWidth, c.boxHeight, c.monitorWidth, c.monitorHeight);
        EXPECT_TRUE(EqualRect(&place, &c.place)) << c.boxWidth << "x" << c.boxHeight << " for " << c.monitorWidth
                                                 << "x" << c.monitorHeight << ": " << place.left << "," << place.top
                                                 << "-" << place.right << "," << place.bottom;
    }
}

// The preview's time is held: two readings of its pixels differ only by what changed.
class PreviewTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        GetLocalTime(&time);
        time.wHour = 10;
        time.wMinute = 8;
        time.wSecond = 30;
        time.wMilliseconds = 0;
        SetClockPreviewTime(&time);
    }
    void TearDown() override
    {
        SetFaceJobHook(NULL);
        SetClockPreviewTime(NULL);
        DialogsTest::TearDown();
    }
    // Pumps until the preview has taken every change up and drawn its face; how long it took.
    bool WaitForPreview(DWORD *tookMs = NULL)
    {
        DWORD start = GetTickCount();
        PumpDialog(10);
        while (ClockPreviewDrawing() && GetTickCount() - start < previewLimitMs)
            PumpDialog(10);
        PumpDialog(20);
        if (tookMs != NULL)
            *tookMs = GetTickCount() - start;
        return !ClockPreviewDrawing();
    }
    // What the preview shows of the clock, drawn as the control asks for it (WM_DRAWITEM to
    // the dialog procedure; the dialog is wider than the test's screen, so the screen does not
    // show all of it).
    void ReadPreview(Surface *surface)
    {
        RECT client, place;
        GetClientRect(GetDlgItem(dialog, IDC_PREVIEW), &client);
        ASSERT_TRUE(ClockPreviewPlace(&place));
        Surface whole;
        MakeSurface(&whole, client.right, client.bottom, RGB(1, 2, 3));
        EXPECT_EQ(DrawPreviewThroughDialog(dialog, whole.dc, &client), TRUE);
        // Around the clock, the dialog's colour.
        EXPECT_EQ(Hex(SurfacePixel(whole, 0, 0)), Hex(GetSysColor(COLOR_BTNFACE)));
        MakeSurface(surface, place.right - place.left, place.bottom - place.top, RGB(1, 2, 3));
        BitBlt(surface->dc, 0, 0, surface->width, surface->height, whole.dc, place.left, place.top, SRCCOPY);
        FreeSurface(&whole);
    }
    // A colour of red, green and blue (the chooser's boxes' texts) chosen with the colour button.
    void ChooseColour(const wchar_t *red, const wchar_t *green, const wchar_t *blue)
    {
        bool found = RunNestedDialog([&] { Click(IDC_COLOR_BUTTON); }, NULL,
                                     [&](HWND chooser) {
                                         SetDlgItemTextW(chooser, 706, red);
                                         SetDlgItemTextW(chooser, 707, green);
                                         SetDlgItemTextW(chooser, 708, blue);
                                         PostMessageW(chooser, WM_COMMAND, IDOK, 0);
                                     },
                                     dialog, nestedLimitMs);
        ASSERT_TRUE(found);
    }
    int Differing(const Surface &a, const Surface &b)
    {
        int count = 0;
        for (int y = 0; y < a.height && y < b.height; ++y)
            for (int x = 0; x < a.width && x < b.width; ++x)
                if (ChannelDistance(ArgbFromColorref(SurfacePixel(a, x, y)), ArgbFromColorref(SurfacePixel(b, x, y)))
                    > 8)
                    ++count;
        return count;
    }
    // The preview after `change`, which differs from `before` in more than `least` pixels.
    void ExpectPreviewChangesAfter(const char *what, int least, Surface *before, const std::function<void()> &change)
    {
        SCOPED_TRACE(what);
        change();
        DWORD took = 0;
        ASSERT_TRUE(WaitForPreview(&took)) << "not drawn within " << previewLimitMs << " ms";
        printf("%s: the preview drawn again within %lu ms\n", what, (unsigned long)took);
        Surface after;
        ReadPreview(&after);
        EXPECT_GT(Differing(*before, after), least) << "the preview looks as before";
        FreeSurface(before);
        *before = after;
    }
    // A drop-down's item chosen as the user chooses it.
    void Choose(int comboId, int index)
    {
        HWND combo = GetDlgItem(dialog, comboId);
        SendMessageW(combo, CB_SETCURSEL, (WPARAM)index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), (LPARAM)combo);
    }
    // The preview of the stored settings against the render tool's of the same settings, time
    // and size: every pixel alike.
    void ExpectTheRenderToolsPreview()
    {
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(WaitForPreview());
        Surface shown;
        ReadPreview(&shown);

        std::wstring out = pictures.root + L"\\render-preview.png";
        wchar_t arguments[512];
        StringCchPrintfW(arguments, ARRAYSIZE(arguments), L"%dx%d %02u:%02u:%02u \"%s\" --preview", shown.width,
                         shown.height, time.wHour, time.wMinute, time.wSecond, out.c_str());
        ChildProcess child = {};
        ASSERT_TRUE(StartChild(CommandLineOf(BuildPath(L"tickabee-render.exe"), arguments), &child));
        ASSERT_EQ(WaitChild(&child, 60000), 0u);
        PicturePixels rendered;
        ASSERT_TRUE(ReadPicture(out, &rendered));
        DeleteFileW(out.c_str());
        ASSERT_EQ(rendered.width, shown.width);
        ASSERT_EQ(rendered.height, shown.height);
        int differing = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (ChannelDistance(rendered.At(x, y), ArgbFromColorref(SurfacePixel(shown, x, y))) > 8)
                    ++differing;
        EXPECT_EQ(differing, 0) << "of " << shown.width * shown.height << " pixels";
        FreeSurface(&shown);
    }
    SYSTEMTIME time;
};

// The clock shows in the main monitor's shape, and a new colour, picture, wallpaper, the
// wallpaper's fill and text each show in it without OK, while nothing is stored.
TEST_F(PreviewTest, ShowsTheClockAgainAfterAColourAPictureAndATextChange)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(WaitForPreview());
    RECT place;
    ASSERT_TRUE(ClockPreviewPlace(&place));
    int width = place.right - place.left, height = place.bottom - place.top;
    EXPECT_GT(width, 200);
    // The main monitor's proportions, within a pixel of rounding.
    EXPECT_NEAR((double)width / height, (double)GetSystemMetrics(SM_CXSCREEN) / GetSystemMetrics(SM_CYSCREEN), 0.01);
    Surface shown;
    ReadPreview(&shown);
    ExpectPreviewChangesAfter("colour", 1000, &shown, [&] { ChooseColour(L"200", L"40", L"90"); });
    ExpectPreviewChangesAfter("picture", 1000, &shown, [&] { ClickItem(IDC_IMAGE_LIST, 1); });
    ExpectPreviewChangesAfter("wallpaper", 1000, &shown,
                              [&] { ClickItem(IDC_WALLPAPER_LIST, ItemIndex(IDC_WALLPAPER_LIST, L"Stripes.bmp")); });
    // Stripes.bmp, 300 x 300 of a gradient, scaled to cover the clock instead of tiled.
    ExpectPreviewChangesAfter("the wallpaper filling the screen", 1000, &shown, [&] { Click(IDC_WALLPAPER_FIT); });
    ExpectPreviewChangesAfter("photo style", 1000, &shown, [&] { Choose(IDC_STYLE, StylePhoto); });
    ExpectPreviewChangesAfter("clock size", 1000, &shown, [&] { Choose(IDC_DIAL_SIZE, DialLarge); });
    ExpectPreviewChangesAfter("text", 50, &shown, [&] {
        HWND edit = GetDlgItem(dialog, IDC_TEXT_EDIT);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        for (const wchar_t *c = L"Tick tock"; *c != L'\0'; ++c)
            SendMessageW(edit, WM_CHAR, (WPARAM)*c, 1);
    });
    // The time moves on: the hands move without any change.
    SYSTEMTIME later = time;
    later.wSecond = 45;
    ExpectPreviewChangesAfter("a new second", 50, &shown, [&] {
        SetClockPreviewTime(&later);
        PumpDialog(400);
    });
    FreeSurface(&shown);
    EXPECT_FALSE(UserSettingsKeyExists());
}

// A new colour or text draws the face again with the pictures already decoded; a picture is
// decoded again when another is chosen or its file changed under the same name.
TEST_F(PreviewTest, DecodesAPictureAgainOnlyWhenAnotherIsChosenOrItsFileChanged)
{
    SetUserString(L"fileDial", L"Bee.bmp");
    SetUserString(L"fileBack", L"tile.bmp");
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(WaitForPreview());
    Surface shown;
    ReadPreview(&shown);
    HWND edit = GetDlgItem(dialog, IDC_TEXT_EDIT);
    SetFocus(edit);
    auto typeAtTheEnd = [&](wchar_t c) {
        int length = GetWindowTextLengthW(edit);
        SendMessageW(edit, EM_SETSEL, (WPARAM)length, (LPARAM)length);
        SendMessageW(edit, WM_CHAR, (WPARAM)c, 1);
    };
    LONG decoded = FaceJobPicturesDecoded();
    ExpectPreviewChangesAfter("a typed character", 20, &shown, [&] { typeAtTheEnd(L'W'); });
    EXPECT_EQ(FaceJobPicturesDecoded(), decoded) << "a picture was decoded again for a new text";
    ExpectPreviewChangesAfter("a colour", 1000, &shown, [&] { ChooseColour(L"20", L"200", L"90"); });
    EXPECT_EQ(FaceJobPicturesDecoded(), decoded) << "a picture was decoded again for a new colour";

    // The middle picture's file written again, blue now: the next change shows it.
    AddBitmapFile(&pictures, L"Image\\Bee.bmp", 30, 60, [](int, int) { return RGB(0, 0, 255); });
    ExpectPreviewChangesAfter("the picture's file changed", 20, &shown, [&] {
        SetFocus(edit);
        typeAtTheEnd(L'M');
    });
    EXPECT_EQ(FaceJobPicturesDecoded(), decoded + 1) << "the changed middle picture alone is decoded again";
    RECT place;
    ASSERT_TRUE(ClockPreviewPlace(&place));
    // In the picture, right of the hands' and below their caps and shadows at 10:08:30.
    COLORREF middle = SurfacePixel(shown, (place.right - place.left) / 2 + 3, (place.bottom - place.top) / 2 + 7);
    EXPECT_GT(GetBValue(middle), 200) << Hex(middle);
    EXPECT_LT(GetRValue(middle), 60) << Hex(middle);

    ExpectPreviewChangesAfter("another wallpaper", 1000, &shown, [&] { ClickItem(IDC_WALLPAPER_LIST, 0); });
    EXPECT_EQ(FaceJobPicturesDecoded(), decoded + 2) << "the new wallpaper alone is decoded";
    FreeSurface(&shown);
}

// The preview is the render tool's frame of the same settings at the same time and size, as
// the Display control panel's preview of the saver shows it: the same renderer and screen of
// clocks, shrunk the same way.
TEST_F(PreviewTest, IsTheRenderToolsPreviewOfTheSameSettings)
{
    SetInstallPath(pictures.root.c_str());
    SetUserString(L"fileDial", L"Bee.bmp");
    SetUserString(L"fileBack", L"tile.bmp");
    SetUserString(L"text", L"Same clock");
    DWORD color = RGB(250, 120, 20);
    SetUserValueRaw(L"baseColor", REG_DWORD, &color, sizeof(color));
    ExpectTheRenderToolsPreview();
}

// The same in the photo style, with its small dial.
TEST_F(PreviewTest, IsTheRenderToolsPreviewInThePhotoStyle)
{
    SetInstallPath(pictures.root.c_str());
    SetUserString(L"fileDial", L"Bee.bmp");
    SetUserString(L"text", L"Same clock");
    DWORD photo = StylePhoto, small = DialSmall;
    SetUserValueRaw(L"style", REG_DWORD, &photo, sizeof(photo));
    SetUserValueRaw(L"dialSize", REG_DWORD, &small, sizeof(small));
    ExpectTheRenderToolsPreview();
}

// Held on its thread before its face is drawn.
HANDLE faceStarted;
void HoldTheFace(int)
{
    SetEvent(faceStarted);
    Sleep(1500);
}

struct SentMessage {
    HWND dialog;
    DWORD tookMs;
    BOOL answered;
};

DWORD WINAPI SendToTheDialog(void *parameter)
{
    SentMessage *sent = (SentMessage *)parameter;
    wchar_t title[128];
    DWORD_PTR result = 0;
    DWORD start = GetTickCount();
    sent->answered = SendMessageTimeoutW(sent->dialog, WM_GETTEXT, ARRAYSIZE(title), (LPARAM)title, SMTO_NORMAL, 1000,
                                         &result) != 0;
    sent->tookMs = GetTickCount() - start;
    return 0;
}

// While the preview's face is being drawn, the dialog answers: a message another thread sends
// it is answered within 100 ms, and the preview shows the face once it is drawn.
TEST_F(PreviewTest, AnswersAMessageSentWhileTheFaceIsDrawn)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(WaitForPreview());
    faceStarted = CreateEventW(NULL, TRUE, FALSE, NULL);
    SetFaceJobHook(HoldTheFace);
    ClickItem(IDC_IMAGE_LIST, 2);
    DWORD start = GetTickCount();
    while (WaitForSingleObject(faceStarted, 0) != WAIT_OBJECT_0 && GetTickCount() - start < previewLimitMs)
        PumpDialog(10);
    ASSERT_EQ(WaitForSingleObject(faceStarted, 0), (DWORD)WAIT_OBJECT_0) << "no face was drawn";
    EXPECT_TRUE(ClockPreviewDrawing());
    SentMessage sent = {dialog, 0, FALSE};
    HANDLE sender = CreateThread(NULL, 0, SendToTheDialog, &sent, 0, NULL);
    ASSERT_NE(sender, (HANDLE)NULL);
    while (WaitForSingleObject(sender, 0) != WAIT_OBJECT_0)
        PumpDialog(5);
    CloseHandle(sender);
    EXPECT_TRUE(sent.answered);
    EXPECT_LT(sent.tookMs, 100u);
    EXPECT_TRUE(ClockPreviewDrawing()) << "the face was drawn before the message came: nothing was shown";
    SetFaceJobHook(NULL);
    EXPECT_TRUE(WaitForPreview());
    CloseHandle(faceStarted);
}

}   // namespace
