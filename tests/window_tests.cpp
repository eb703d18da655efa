// The saver window in this process: a real window of the class, driven by sent
// messages. Which messages dismiss in which mode, the movement rule, the buffers,
// the paint, and what happens after tear-down.
#include <gtest/gtest.h>

#include <math.h>
#include <stddef.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/face_worker.h"
#include "render/face_worker_testing.h"
#include "host/host.h"
#include "host/password.h"
#include "host/saver_protocol.h"
#include "host/saver_window.h"
#include "host/saver_window_testing.h"
#include "render/clock.h"
#include "render/clock_areas.h"
#include "render/clock_buffers.h"
#include "render/clock_math.h"
#include "render/gdiplus_flat.h"
#include "render/picture_shift.h"
#include "render_support.h"
#include "settings/picture_cycle.h"
#include "support/surface.h"
#include "support/test_support.h"
#include "tools/process_usage.h"
#include "window_ring.h"

#include <strsafe.h>

namespace {

// GDI+ runs for the whole program, as in the saver; the class is registered once.
::testing::Environment *const gdiplus = UseGdiplusInTests();

class SaverClassEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        host.instance = GetModuleHandleA(NULL);
        StringCchCopyW(host.productName, ARRAYSIZE(host.productName), L"Tickabee");
        StringCchCopyW(host.windowClassName, ARRAYSIZE(host.windowClassName), L"TICKABEE");
        SetDefaultSettings(&host.settings);
        // The tests read pixels at fixed places: the picture keeps still unless a test moves it.
        host.settings.shift = ShiftStill;
        ASSERT_NE(RegisterSaverClass(host.instance), 0);
    }
};

::testing::Environment *const saverClassEnvironment =
    ::testing::AddGlobalTestEnvironment(new SaverClassEnvironment);

const char hostClassName[] = "WindowTestsPreviewHost";

// A top-level window with the given client size, the preview's parent.
HWND CreatePreviewParent(int width, int height)
{
    static ATOM registered = 0;
    if (registered == 0) {
        WNDCLASSEXA windowClass;
        ZeroMemory(&windowClass, sizeof(windowClass));
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = hostClassName;
        registered = RegisterClassExA(&windowClass);
    }
    DWORD style = WS_POPUP | WS_VISIBLE;
    return CreateWindowExA(0, hostClassName, "host", style, 30, 30, width, height, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

// Takes the quit message that TearDown posts; returns whether there was one and its code.
bool TakeQuitMessage(WPARAM *code)
{
    MSG message;
    ZeroMemory(&message, sizeof(message));
    if (!PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    if (code != NULL)
        *code = message.wParam;
    return true;
}

// The saver window's buffers: those of its first (in the preview its only) clock.
const ClockBuffers &Buffers()
{
    static const ClockBuffers none = {};
    const ClockBuffers *clock = SaverClock(0, NULL);
    return clock != NULL ? *clock : none;
}

// Lets the messages flow until every clock's face is drawn (they are drawn on a thread of
// their own) and the window has painted them; whether they were, within 30 s.
bool WaitForFaces(HWND window)
{
    DWORD start = GetTickCount();
    while (!SaverFacesDrawn()) {
        if (GetTickCount() - start > 30000)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        PumpMessages(0);
    }
    UpdateWindow(window);
    return true;
}

bool BuffersReleased()
{
    const ClockBuffers &clockBuffers = Buffers();
    return clockBuffers.faceDC == NULL && clockBuffers.frameDC == NULL && clockBuffers.faceBitmap == NULL
        && clockBuffers.frameBitmap == NULL && clockBuffers.patchDC == NULL && clockBuffers.patchBitmap == NULL;
}

class SaverWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPasswordCheckActive(FALSE);
        SetCursorPos(400, 300);
        PumpMessages(50);
    }
    void TearDown() override
    {
        CloseSaver();
        if (parent != NULL)
            DestroyWindow(parent);
        parent = NULL;
        TakeQuitMessage(NULL);
        SetPasswordCheckActive(FALSE);
        SetTimeReader(NULL);
        host.settings.shift = ShiftStill;
        host.settings.dimAfter = 0;
    }

    // Opens the window as start-up does for `mode`: full screen, or as a child of a
    // parent window with the given client size.
    HWND OpenSaver(RunMode mode, int parentWidth = 152, int parentHeight = 112)
    {
        CloseSaver();
        host.runMode = mode;
        host.parentWindow = NULL;
        if (mode == RunModePreview) {
            parent = CreatePreviewParent(parentWidth, parentHeight);
            host.parentWindow = parent;
        }
        window = CreateSaverWindow(host.instance, SW_SHOWNORMAL);
        if (window != NULL) {
            EXPECT_TRUE(WaitForFaces(window)) << "the faces were not drawn";
        }
        TakeQuitMessage(NULL);
        return window;
    }

    void CloseSaver()
    {
        if (window != NULL && IsWindow(window))
            DestroyWindow(window);
        window = NULL;
        if (parent != NULL)
            DestroyWindow(parent);
        parent = NULL;
        TakeQuitMessage(NULL);
    }

    // Whether the window tore itself down (buffers released, quit posted with 0).
    bool TornDown()
    {
        WPARAM code = 99;
        bool quit = TakeQuitMessage(&code);
        bool released = BuffersReleased();
        EXPECT_EQ(quit, released) << "the quit message and the release go together";
        if (quit) {
            EXPECT_EQ(code, 0u);
        }
        return quit && released;
    }

    HWND window = NULL;
    HWND parent = NULL;
};

struct MessageCase {
    const char *name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool closesSaver;
    bool closesPreview;
};

const MessageCase messageCases[] = {
    {"key", WM_KEYDOWN, 'A', 0, true, false},
    {"Alt alone", WM_SYSKEYDOWN, VK_MENU, 0x20000000, true, false},
    {"left button", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), true, false},
    {"right button", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5), true, false},
    {"middle button", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5), true, false},
    {"left button release", WM_LBUTTONUP, 0, MAKELPARAM(5, 5), false, false},
    {"right button release", WM_RBUTTONUP, 0, MAKELPARAM(5, 5), false, false},
    {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5), false, false},
    {"extra button", WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), MAKELPARAM(5, 5), false, false},
    {"key release", WM_KEYUP, 'A', (LPARAM)0xC0000001u, false, false},
    {"character", WM_CHAR, 'a', 0, false, false},
    {"deactivation", WM_ACTIVATE, WA_INACTIVE, 0, true, true},
    {"inactive and minimised", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, false, false},
    {"activation", WM_ACTIVATE, WA_ACTIVE, 0, false, false},
    {"application deactivated", WM_ACTIVATEAPP, FALSE, 0, true, true},
    {"application activated", WM_ACTIVATEAPP, TRUE, 0, false, false},
    {"caption inactive", WM_NCACTIVATE, FALSE, 0, true, true},
    {"caption active", WM_NCACTIVATE, TRUE, 0, false, false},
    {"start screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0, false, false},
    {"system close", WM_SYSCOMMAND, SC_CLOSE, 0, false, false},
    {"next window", WM_SYSCOMMAND, SC_NEXTWINDOW, 0, false, false},
    {"previous window", WM_SYSCOMMAND, SC_PREVWINDOW, 0, false, false},
    {"system close, low bits set", WM_SYSCOMMAND, SC_CLOSE | 3, 0, false, false},
    {"monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, 2, false, false},
    {"suspend", WM_POWERBROADCAST, PBT_APMSUSPEND, 0, true, true},
    {"suspend query", WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0, false, false},
    {"resume", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, false, false},
    {"close", WM_CLOSE, 0, 0, true, true},
};

TEST_F(SaverWindow, EachMessageClosesOnlyWhereItShould)
{
    const RunMode modes[] = {RunModeSaver, RunModePreview};
    for (RunMode mode : modes) {
        for (const MessageCase &c : messageCases) {
            SCOPED_TRACE(std::string(c.name) + (mode == RunModeSaver ? " (saver)" : " (preview)"));
            ASSERT_NE(OpenSaver(mode), nullptr);
            ASSERT_FALSE(BuffersReleased());
            SendMessageA(window, c.message, c.wParam, c.lParam);
            EXPECT_EQ(TornDown(), mode == RunModeSaver ? c.closesSaver : c.closesPreview);
            EXPECT_TRUE(IsWindow(window)) << "close handling never destroys the window";
        }
    }
}

struct ResultCase {
    const char *name;
    UINT message;
    WPARAM wParam;
    LRESULT saverResult;
    LRESULT previewResult;
};

// Results of the messages the window answers itself.
const ResultCase resultCases[] = {
    {"key", WM_KEYDOWN, 'A', 0, 0},
    {"left button", WM_LBUTTONDOWN, 0, 0, 0},
    {"movement", WM_MOUSEMOVE, 0, 0, 0},
    {"set cursor", WM_SETCURSOR, 0, 0, 0},
    {"start screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0, 0},
    {"timer", WM_TIMER, 1, 0, 0},
    {"suspend query granted", WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 1, 1},
    {"suspend", WM_POWERBROADCAST, PBT_APMSUSPEND, 0, 0},
    {"other power event", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0, 0},
    {"close", WM_CLOSE, 0, 0, 0},
};

TEST_F(SaverWindow, AnswersWithTheFixedResults)
{
    const RunMode modes[] = {RunModeSaver, RunModePreview};
    for (RunMode mode : modes) {
        for (const ResultCase &c : resultCases) {
            SCOPED_TRACE(std::string(c.name) + (mode == RunModeSaver ? " (saver)" : " (preview)"));
            ASSERT_NE(OpenSaver(mode), nullptr);
            LRESULT result = SendMessageA(window, c.message, c.wParam, 0);
            EXPECT_EQ(result, mode == RunModeSaver ? c.saverResult : c.previewResult);
        }
    }
}

TEST_F(SaverWindow, DeactivationIsPassedOnToTheDefaultProcedure)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    // The default procedure answers a caption deactivation with TRUE (go ahead).
    EXPECT_EQ(SendMessageA(window, WM_NCACTIVATE, FALSE, 0), DefWindowProcA(window, WM_NCACTIVATE, FALSE, 0));
    EXPECT_NE(SendMessageA(window, WM_NCACTIVATE, TRUE, 0), 0);
}

TEST_F(SaverWindow, SetCursorHidesTheCursorInSaverModeOnly)
{
    HCURSOR arrow = LoadCursor(NULL, IDC_ARROW);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    SetCursor(arrow);
    SendMessageA(window, WM_SETCURSOR, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), nullptr);

    ASSERT_NE(OpenSaver(RunModePreview), nullptr);
    SetCursor(arrow);
    SendMessageA(window, WM_SETCURSOR, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), arrow);
}

// One movement: the cursor goes to the start position plus (dx, dy), then a mouse-move
// message arrives.
struct Step {
    int dx;
    int dy;
};

struct MovementCase {
    const char *name;
    std::vector<Step> steps;
    bool closes;
};

std::vector<Step> StepsOfFive(int count)
{
    std::vector<Step> steps;
    for (int i = 1; i <= count; ++i)
        steps.push_back({5 * i, 0});
    return steps;
}

const MovementCase movementCases[] = {
    {"resting cursor", {{0, 0}}, false},
    {"10 in x and 10 in y", {{10, 10}}, false},
    {"10 and 10, then 10 and 10 more (the reference moves along)", {{10, 10}, {20, 20}}, false},
    {"11 in x", {{11, 0}}, true},
    {"11 back in x", {{-11, 0}}, true},
    {"11 in y", {{0, 11}}, true},
    {"11 up in y", {{0, -11}}, true},
    {"10, then 11 more from there", {{10, 0}, {21, 0}}, true},
    {"100 in steps of 5", StepsOfFive(20), false},
};

TEST_F(SaverWindow, MovementRuleDismissesOnlyAJumpOfMoreThanTenPixels)
{
    const POINT start = {400, 300};
    for (const MovementCase &c : movementCases) {
        SCOPED_TRACE(c.name);
        SetCursorPos(start.x, start.y);
        ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
        bool closed = false;
        for (const Step &step : c.steps) {
            SetCursorPos(start.x + step.dx, start.y + step.dy);
            // The message's own coordinates are not used: they claim no movement at all.
            SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(start.x, start.y));
            closed = closed || TornDown();
        }
        EXPECT_EQ(closed, c.closes);
    }
}

TEST_F(SaverWindow, MovementIsIgnoredInThePreview)
{
    SetCursorPos(400, 300);
    ASSERT_NE(OpenSaver(RunModePreview), nullptr);
    SetCursorPos(600, 500);
    SendMessageA(window, WM_MOUSEMOVE, 0, 0);
    EXPECT_FALSE(TornDown());
}

struct JumpCase {
    POINT reference;
    POINT position;
    BOOL jump;
};

const JumpCase jumpCases[] = {
    {{100, 100}, {100, 100}, FALSE}, {{100, 100}, {110, 110}, FALSE}, {{100, 100}, {90, 90}, FALSE},
    {{100, 100}, {111, 100}, TRUE},  {{100, 100}, {89, 100}, TRUE},   {{100, 100}, {100, 111}, TRUE},
    {{100, 100}, {100, 89}, TRUE},   {{0, 0}, {-11, 0}, TRUE},        {{-5, -5}, {5, 5}, FALSE},
};

TEST(CursorJump, MoreThanTenPixelsOnEitherAxis)
{
    for (const JumpCase &c : jumpCases)
        EXPECT_EQ(IsCursorJump(c.reference, c.position), c.jump)
            << c.reference.x << "," << c.reference.y << " -> " << c.position.x << "," << c.position.y;
}

TEST_F(SaverWindow, FullScreenBuffersHaveTheScreenSizeAndTheFirstPaintDrewTheClock)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clockBuffers = Buffers();
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(clockBuffers.width, screenWidth);
    EXPECT_EQ(clockBuffers.height, screenHeight);
    BITMAP bitmap;
    ZeroMemory(&bitmap, sizeof(bitmap));
    ASSERT_NE(GetObjectA(clockBuffers.frameBitmap, sizeof(bitmap), &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, screenWidth);
    EXPECT_EQ(bitmap.bmHeight, screenHeight);
    ASSERT_NE(GetObjectA(clockBuffers.faceBitmap, sizeof(bitmap), &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, screenWidth);
    EXPECT_EQ(bitmap.bmHeight, screenHeight);
    // Each bitmap is the one selected into its device context.
    EXPECT_EQ(GetCurrentObject(clockBuffers.frameDC, OBJ_BITMAP), clockBuffers.frameBitmap);
    EXPECT_EQ(GetCurrentObject(clockBuffers.faceDC, OBJ_BITMAP), clockBuffers.faceBitmap);
    // The patch a second restores from, as large as the second's reach and no larger.
    ASSERT_NE(GetObjectA(clockBuffers.patchBitmap, sizeof(bitmap), &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, clockBuffers.patchWidth);
    EXPECT_EQ(bitmap.bmHeight, clockBuffers.patchHeight);
    EXPECT_GT(bitmap.bmWidth, 0);
    EXPECT_LE(bitmap.bmWidth, screenWidth);
    EXPECT_LE(bitmap.bmHeight, screenHeight);
    EXPECT_LT((double)bitmap.bmWidth * bitmap.bmHeight, 0.5 * screenWidth * screenHeight);
    EXPECT_EQ(GetCurrentObject(clockBuffers.patchDC, OBJ_BITMAP), clockBuffers.patchBitmap);
    // The paint during creation drew the clock, showed it one to one and cleared the flag.
    EXPECT_FALSE(Buffers().faceDirty);
    POINT ring = RingPoint(screenWidth, screenHeight);
    COLORREF framePixel = GetPixel(clockBuffers.frameDC, ring.x, ring.y);
    EXPECT_TRUE(IsRingBlue(framePixel)) << std::hex << framePixel;
    HDC windowDC = GetDC(window);
    EXPECT_EQ(GetPixel(windowDC, ring.x, ring.y), framePixel);
    ReleaseDC(window, windowDC);
}

TEST_F(SaverWindow, PaintDrawsTheFaceOnceAndCopiesTheFrameOneToOne)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clockBuffers = Buffers();
    int x = 2;
    int y = clockBuffers.height - 3;   // far from the hands and the top band of the overlay
    const COLORREF marker = RGB(12, 200, 34);
    SetPixel(clockBuffers.faceDC, x, y, marker);
    // Changed behind the window's back: a time change has the frame drawn whole, from the face.
    SendMessageA(window, WM_TIMECHANGE, 0, 0);
    InvalidateRect(window, NULL, FALSE);
    UpdateWindow(window);
    // The face was not drawn again; the frame is a copy of it, and the window shows the frame.
    EXPECT_EQ(GetPixel(clockBuffers.faceDC, x, y), marker);
    EXPECT_EQ(GetPixel(clockBuffers.frameDC, x, y), marker);
    HDC windowDC = GetDC(window);
    EXPECT_EQ(GetPixel(windowDC, x, y), marker);
    int cx = clockBuffers.width / 2;
    int cy = clockBuffers.height / 2;
    EXPECT_EQ(GetPixel(windowDC, cx - 50, cy + 40), GetPixel(clockBuffers.frameDC, cx - 50, cy + 40));
    ReleaseDC(window, windowDC);
}

TEST_F(SaverWindow, AWindowCreatedAgainDrawsItsFaceIntoItsNewBuffers)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    CloseSaver();
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clockBuffers = Buffers();
    EXPECT_FALSE(clockBuffers.faceDirty);
    POINT ring = RingPoint(clockBuffers.width, clockBuffers.height);
    COLORREF facePixel = GetPixel(clockBuffers.faceDC, ring.x, ring.y);
    EXPECT_TRUE(IsRingBlue(facePixel)) << std::hex << facePixel;
}

// The time the window's paints read, set by the test.
SYSTEMTIME testTime;

void ReadTestTime(SYSTEMTIME *time)
{
    *time = testTime;
}

// The rectangles of a region and the pixels they hold.
long long RegionPixels(HRGN region, RECT *bounds)
{
    DWORD size = GetRegionData(region, 0, NULL);
    std::vector<BYTE> data(size);
    RGNDATA *rects = (RGNDATA *)data.data();
    if (size == 0 || GetRegionData(region, size, rects) != size)
        return -1;
    *bounds = rects->rdh.rcBound;
    long long pixels = 0;
    const RECT *r = (const RECT *)rects->Buffer;
    for (DWORD i = 0; i < rects->rdh.nCount; ++i)
        pixels += (long long)(r[i].right - r[i].left) * (r[i].bottom - r[i].top);
    return pixels;
}

// A point of the second hand (or its shadow) at `second`, `distance` from its pivot.
POINT SecondHandPoint(const ClockGeometry &g, int second, int distance, int pivotOffset)
{
    double a = SecondAngle(second);
    POINT p = {g.centerX - pivotOffset + (LONG)(distance * sin(a)), g.centerY - pivotOffset - (LONG)(distance * cos(a))};
    return p;
}

// Any timer id ticks. At a new second of the same minute the tick invalidates the hands' areas
// of the second before and of the new one, not the client area; at a new minute the whole.
TEST_F(SaverWindow, ATickInvalidatesTheHandsAreasAtANewSecondAndTheWholeClientAtANewMinute)
{
    testTime = ClockTime(10, 3, 15);
    SetTimeReader(ReadTestTime);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clock = Buffers();
    RECT client;
    GetClientRect(window, &client);
    ClockGeometry g = ComputeClockGeometry(clock.width, clock.height);
    int reach = ComputeHandLengths(g.dialRadius).minute;
    const UINT_PTR timerIds[] = {1, 7};
    for (UINT_PTR id : timerIds) {
        SCOPED_TRACE("timer id " + std::to_string(id));
        int before = testTime.wSecond;
        testTime.wSecond = (WORD)(before + 1);
        ValidateRect(window, NULL);
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
        EXPECT_EQ(SendMessageA(window, WM_TIMER, id, 0), 0);
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetUpdateRgn(window, update, FALSE), NULLREGION);
        // Exactly the two seconds' areas.
        ClockAreas areas;
        ClockAreas newer;
        ComputeSecondAreas(g.centerX, g.centerY, g.dialRadius, g.unit, before, clock.width, clock.height, &areas);
        ComputeSecondAreas(g.centerX, g.centerY, g.dialRadius, g.unit, testTime.wSecond, clock.width, clock.height,
                           &newer);
        AddClockAreas(&areas, &newer, clock.width, clock.height);
        HRGN expected = CreateClockAreasRegion(&areas, 0, 0);
        EXPECT_TRUE(EqualRgn(update, expected));
        DeleteObject(expected);
        // Which holds both second hands, their shadows and the pivot, and little else.
        for (int second : {before, (int)testTime.wSecond}) {
            for (int offset : {handsOffset, 0}) {
                for (int distance : {reach - 2, reach / 2, 0}) {
                    POINT p = SecondHandPoint(g, second, distance, offset);
                    EXPECT_TRUE(PtInRegion(update, p.x, p.y)) << second << " " << distance << " " << offset;
                }
            }
        }
        POINT hourTip = {g.centerX - handsOffset + (LONG)(100 * sin(HourAngle(10, 3))),
                         g.centerY - handsOffset - (LONG)(100 * cos(HourAngle(10, 3)))};
        EXPECT_FALSE(PtInRegion(update, hourTip.x, hourTip.y)) << "the hour hand, away from the second's";
        EXPECT_FALSE(PtInRegion(update, 2, 2));
        RECT bounds;
        long long pixels = RegionPixels(update, &bounds);
        EXPECT_FALSE(EqualRect(&bounds, &client));
        EXPECT_GT(pixels, 0);
        EXPECT_LT(pixels, (long long)client.right * client.bottom / 20) << "more than 5% of the screen";
        DeleteObject(update);
        UpdateWindow(window);

        // A new minute: the whole client area.
        testTime = ClockTime(10, testTime.wMinute + 1, 0);
        ValidateRect(window, NULL);
        EXPECT_EQ(SendMessageA(window, WM_TIMER, id, 0), 0);
        RECT whole;
        ZeroMemory(&whole, sizeof(whole));
        ASSERT_TRUE(GetUpdateRect(window, &whole, FALSE));
        EXPECT_TRUE(EqualRect(&whole, &client));
        HRGN all = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetUpdateRgn(window, all, FALSE), SIMPLEREGION);
        DeleteObject(all);
        UpdateWindow(window);

        // The same second again: nothing to draw, nothing invalidated.
        ValidateRect(window, NULL);
        SendMessageA(window, WM_TIMER, id, 0);
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
    }
}

// A paint for a part of the window (as when something that covered it goes away) copies the
// current frame there, and only there; the frame itself is not drawn again.
TEST_F(SaverWindow, APaintForAnUncoveredPartCopiesTheCurrentFrameThere)
{
    testTime = ClockTime(10, 3, 15);
    SetTimeReader(ReadTestTime);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clock = Buffers();
    const RECT uncovered = {clock.width / 2 - 150, clock.height / 2 - 120, clock.width / 2 + 150, clock.height / 2 + 80};
    const RECT elsewhere = {10, clock.height - 60, 110, clock.height - 10};
    const COLORREF covered = RGB(1, 2, 3);
    HDC windowDC = GetDC(window);
    HBRUSH brush = CreateSolidBrush(covered);
    FillRect(windowDC, &uncovered, brush);
    FillRect(windowDC, &elsewhere, brush);
    DeleteObject(brush);
    std::vector<COLORREF> frameBefore;
    for (int y = uncovered.top; y < uncovered.bottom; y += 3)
        for (int x = uncovered.left; x < uncovered.right; x += 3)
            frameBefore.push_back(GetPixel(clock.frameDC, x, y));

    InvalidateRect(window, &uncovered, FALSE);
    UpdateWindow(window);
    int differ = 0;
    size_t index = 0;
    for (int y = uncovered.top; y < uncovered.bottom; y += 3) {
        for (int x = uncovered.left; x < uncovered.right; x += 3) {
            COLORREF frame = GetPixel(clock.frameDC, x, y);
            if (GetPixel(windowDC, x, y) != frame)
                ++differ;
            EXPECT_EQ(frame, frameBefore[index++]) << "the frame changed at " << x << "," << y;
        }
    }
    EXPECT_EQ(differ, 0) << "the uncovered part does not show the frame";
    EXPECT_EQ(GetPixel(windowDC, elsewhere.left + 5, elsewhere.top + 5), covered) << "painted beyond the part";
    ReleaseDC(window, windowDC);
}

TEST_F(SaverWindow, CloseRequestsDuringThePasswordCheckAreIgnored)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    SetPasswordCheckActive(TRUE);
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(TornDown());
    SetPasswordCheckActive(FALSE);
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(TornDown());
}

TEST_F(SaverWindow, PaintAndTimerAfterTearDownDrawNothingAndDoNotCrash)
{
    const RunMode modes[] = {RunModeSaver, RunModePreview};
    for (RunMode mode : modes) {
        SCOPED_TRACE(mode == RunModeSaver ? "saver" : "preview");
        ASSERT_NE(OpenSaver(mode), nullptr);
        SendMessageA(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(TornDown());
        // The tick's timer went with the tear-down: nothing ticks into a window whose clocks are gone.
        EXPECT_FALSE(KillTimer(window, 1)) << "the timer still ran after the tear-down";
        ValidateRect(window, NULL);
        SendMessageA(window, WM_TIMER, 1, 0);
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "no tick after tear-down";
        InvalidateRect(window, NULL, FALSE);
        UpdateWindow(window);
        SendMessageA(window, WM_PAINT, 0, 0);
        EXPECT_TRUE(BuffersReleased());
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "the late paint still validates";
        EXPECT_TRUE(IsWindow(window));
    }
}

TEST_F(SaverWindow, TearDownTwiceReleasesNothingTheSecondTime)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    SendMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(TornDown());
    // Objects made after the release may reuse the released handles; a second
    // tear-down (input already queued, then the destroy notice) must leave them be.
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    DestroyWindow(window);
    window = NULL;
    WPARAM code = 99;
    EXPECT_TRUE(TakeQuitMessage(&code)) << "the quit message may be posted again";
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(GetObjectType(dc), (DWORD)OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(bitmap), (DWORD)OBJ_BITMAP);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

struct CrossThreadSend {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

DWORD WINAPI SendOnThisThread(void *parameter)
{
    CrossThreadSend *send = (CrossThreadSend *)parameter;
    send->result = SendMessageA(send->window, send->message, send->wParam, send->lParam);
    return 0;
}

// Sends a message from another thread, as the system sends its notifications, while this
// thread takes the messages sent to its windows; the window procedure's result.
LRESULT SendFromAnotherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CrossThreadSend send = {window, message, wParam, lParam, 0};
    HANDLE thread = CreateThread(NULL, 0, SendOnThisThread, &send, 0, NULL);
    if (thread == NULL)
        return 0;
    MSG peeked;
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 10000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
        PeekMessageA(&peeked, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    CloseHandle(thread);
    return send.result;
}

// The display's power state, as the system sends it (full screen the window registered for it).
LRESULT SendDisplayState(HWND window, DWORD state)
{
    BYTE message[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)] = {};
    POWERBROADCAST_SETTING *setting = (POWERBROADCAST_SETTING *)message;
    setting->PowerSetting = GUID_CONSOLE_DISPLAY_STATE;
    setting->DataLength = sizeof(DWORD);
    CopyMemory(setting->Data, &state, sizeof(state));
    return SendFromAnotherThread(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, (LPARAM)setting);
}

// A pixel of the first clock's frame, away from the hands and the overlay's band.
const POINT framePoint = {3, 700};
const COLORREF marker = RGB(12, 200, 34);

// Lets the messages flow until a tick has drawn the frame's pixel again (it no longer shows
// the marker); whether one did within 10 s. A tick is due each second, but a machine under
// load may hold a timer back for longer than that: waiting a fixed second and a half once
// read a busy machine as a saver that had stopped ticking.
bool TickDrawsAgain(const ClockBuffers &clock, POINT point)
{
    DWORD start = GetTickCount();
    while (GetPixel(clock.frameDC, point.x, point.y) == marker) {
        if (GetTickCount() - start > 10000)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        PumpMessages(0);
    }
    return true;
}

TEST_F(SaverWindow, WithTheDisplayOffNothingTicksOrIsDrawnAndOnAgainTheClocksAreDrawnAtOnce)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    EXPECT_TRUE(SaverWatchesTheDisplay());
    const ClockBuffers &clock = Buffers();
    // The hands' pivot, under the caps: every second draws it again, as every whole frame does.
    const POINT pivot = {clock.width / 2 - handsOffset, clock.height / 2 - handsOffset};
    EXPECT_EQ(SendDisplayState(window, 0), TRUE);
    ValidateRect(window, NULL);
    SetPixel(clock.frameDC, pivot.x, pivot.y, marker);
    PumpMessages(3000);
    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "a tick came with the display off";
    InvalidateRect(window, NULL, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(GetPixel(clock.frameDC, pivot.x, pivot.y), marker) << "a frame was drawn with the display off";
    EXPECT_FALSE(TornDown());

    // Dimmed by the system counts as on: drawn at once, and ticking again.
    EXPECT_EQ(SendDisplayState(window, 2), TRUE);
    EXPECT_NE(GetPixel(clock.frameDC, pivot.x, pivot.y), marker) << "not drawn at once";
    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
    SetPixel(clock.frameDC, pivot.x, pivot.y, marker);
    EXPECT_TRUE(TickDrawsAgain(clock, pivot)) << "the tick did not come back";
    // Another setting's change, or one without its data, changes nothing.
    BYTE other[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)] = {};
    ((POWERBROADCAST_SETTING *)other)->PowerSetting = GUID_ACDC_POWER_SOURCE;
    ((POWERBROADCAST_SETTING *)other)->DataLength = sizeof(DWORD);
    EXPECT_EQ(SendFromAnotherThread(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, (LPARAM)other), TRUE);
    EXPECT_EQ(SendFromAnotherThread(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0), TRUE);
    SetPixel(clock.frameDC, pivot.x, pivot.y, marker);
    EXPECT_TRUE(TickDrawsAgain(clock, pivot)) << "still ticking";

    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(TornDown());
    EXPECT_FALSE(SaverWatchesTheDisplay()) << "the tear-down unregisters";
}

TEST_F(SaverWindow, ThePreviewDoesNotWatchTheDisplay)
{
    ASSERT_NE(OpenSaver(RunModePreview), nullptr);
    EXPECT_FALSE(SaverWatchesTheDisplay());
}

// Two pages: the first readable, the second reserved only (no access). A record placed at
// the first's end runs into the second.
struct EdgePages {
    BYTE *base = NULL;
    SIZE_T page = 0;
    EdgePages()
    {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        page = system.dwPageSize;
        base = (BYTE *)VirtualAlloc(NULL, 2 * page, MEM_RESERVE, PAGE_NOACCESS);
        if (base != NULL)
            VirtualAlloc(base, page, MEM_COMMIT, PAGE_READWRITE);
    }
    ~EdgePages()
    {
        if (base != NULL)
            VirtualFree(base, 0, MEM_RELEASE);
    }
    // A display-state record whose last byte of data is the readable page's last, with
    // `extra` bytes more claimed by its DataLength.
    POWERBROADCAST_SETTING *RecordAtTheEnd(DWORD extra)
    {
        SIZE_T size = offsetof(POWERBROADCAST_SETTING, Data) + sizeof(DWORD);
        POWERBROADCAST_SETTING *setting = (POWERBROADCAST_SETTING *)(base + page - size);
        setting->PowerSetting = GUID_CONSOLE_DISPLAY_STATE;
        setting->DataLength = sizeof(DWORD) + extra;
        ZeroMemory(setting->Data, sizeof(DWORD));
        return setting;
    }
};

TEST(SaverPowerRecord, OnlyARecordWhollyInCommittedReadableMemoryIsRead)
{
    EdgePages pages;
    ASSERT_NE(pages.base, nullptr);
    EXPECT_TRUE(PowerSettingReadable(pages.RecordAtTheEnd(0)));
    EXPECT_FALSE(PowerSettingReadable(pages.RecordAtTheEnd(1))) << "its data runs past the readable page";
    EXPECT_FALSE(PowerSettingReadable(pages.RecordAtTheEnd(0xFFFFFFF0u)));
    // The header itself across the edge, or on the page that cannot be read.
    EXPECT_FALSE(PowerSettingReadable((const POWERBROADCAST_SETTING *)(pages.base + pages.page - 8)));
    EXPECT_FALSE(PowerSettingReadable((const POWERBROADCAST_SETTING *)(pages.base + pages.page)));
    EXPECT_FALSE(PowerSettingReadable((const POWERBROADCAST_SETTING *)0x10));
    EXPECT_FALSE(PowerSettingReadable(NULL));
    // A guard page is committed but not to be read; nor is a read-only page's neighbour.
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages.base, pages.page, PAGE_READWRITE | PAGE_GUARD, &old));
    EXPECT_FALSE(CommittedReadableMemory(pages.base + 16, 4));
    ASSERT_TRUE(VirtualProtect(pages.base, pages.page, PAGE_READONLY, &old));
    EXPECT_TRUE(CommittedReadableMemory(pages.base + pages.page - 4, 4));
    EXPECT_FALSE(CommittedReadableMemory(pages.base + pages.page - 4, 5));
}

// Access violations in the edge pages' second page, or below 64 KB, while the handler is in place.
LONG faultsSeen = 0;
const BYTE *faultsAbove = NULL;
const BYTE *faultsBelow = NULL;
LONG CALLBACK CountFaults(EXCEPTION_POINTERS *exception)
{
    const EXCEPTION_RECORD *record = exception->ExceptionRecord;
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        const BYTE *address = (const BYTE *)record->ExceptionInformation[1];
        if (address < (const BYTE *)0x10000 || (address >= faultsAbove && address < faultsBelow))
            InterlockedIncrement(&faultsSeen);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Any program can send the power message with any pointer: the window reads no record that is
// not wholly this process's readable memory (a fault there would end the saver on Windows),
// and none of another setting, or in the preview, which registered for none.
TEST_F(SaverWindow, ASentPowerMessageWithABogusPointerIsNotRead)
{
    EdgePages pages;
    ASSERT_NE(pages.base, nullptr);
    faultsSeen = 0;
    faultsAbove = pages.base + pages.page;
    faultsBelow = pages.base + 2 * pages.page;
    void *handler = AddVectoredExceptionHandler(1, CountFaults);
    ASSERT_NE(handler, nullptr);
    for (RunMode mode : {RunModeSaver, RunModePreview}) {
        SCOPED_TRACE(mode == RunModeSaver ? "full screen" : "preview");
        ASSERT_NE(OpenSaver(mode), nullptr);
        const LPARAM bogus[] = {0x10, 0x14, 0x18, (LPARAM)pages.RecordAtTheEnd(1),
                                (LPARAM)(pages.base + pages.page - 8)};
        for (LPARAM pointer : bogus)
            EXPECT_EQ(SendFromAnotherThread(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, pointer), TRUE);
        EXPECT_EQ(faultsSeen, 0) << "the window read what it was sent";
        EXPECT_FALSE(TornDown());
        // A whole record still counts, full screen: the display off stops the tick.
        const ClockBuffers &clock = Buffers();
        const POINT pivot = {clock.width / 2 - handsOffset, clock.height / 2 - handsOffset};
        EXPECT_EQ(SendFromAnotherThread(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                                        (LPARAM)pages.RecordAtTheEnd(0)),
                  TRUE);
        SetPixel(clock.frameDC, pivot.x, pivot.y, marker);
        if (mode == RunModeSaver) {
            PumpMessages(1600);
            EXPECT_EQ(GetPixel(clock.frameDC, pivot.x, pivot.y), marker) << "a tick drew with the display off";
        } else {
            EXPECT_TRUE(TickDrawsAgain(clock, pivot)) << "the display's state counts full screen only";
        }
        CloseSaver();
    }
    RemoveVectoredExceptionHandler(handler);
}

// After a change of the time, and back from sleep, the clocks show the right time at once.
TEST_F(SaverWindow, ATimeChangeAndAResumeDrawTheClocksAtOnce)
{
    const struct {
        const char *name;
        UINT message;
        WPARAM wParam;
    } cases[] = {{"time change", WM_TIMECHANGE, 0},
                 {"resume", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND},
                 {"automatic resume", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC}};
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clock = Buffers();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetPixel(clock.frameDC, framePoint.x, framePoint.y, marker);
        SendMessageA(window, c.message, c.wParam, 0);
        // Drawn as soon as the messages waiting are taken, well before the next tick.
        PumpMessages(0);
        EXPECT_NE(GetPixel(clock.frameDC, framePoint.x, framePoint.y), marker);
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
        EXPECT_FALSE(TornDown());
    }
}

int paintsDrawn = 0;

void CountPaints(SYSTEMTIME *time)
{
    ++paintsDrawn;
    GetLocalTime(time);
}

// Any program can post these by the thousand: each asks for a paint, and the paints merge, so
// that a key behind them is answered at once.
TEST_F(SaverWindow, AFloodOfTimeChangesAndResumesMergesIntoOnePaint)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    SetTimeReader(CountPaints);
    paintsDrawn = 0;
    for (int i = 0; i < 500; ++i) {
        PostMessageA(window, WM_TIMECHANGE, 0, 0);
        PostMessageA(window, WM_POWERBROADCAST, i % 2 == 0 ? PBT_APMRESUMESUSPEND : PBT_APMRESUMEAUTOMATIC, 0);
    }
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    bool quit = false;
    MSG message;
    while (!quit && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        quit = message.message == WM_QUIT;
        DispatchMessageA(&message);
    }
    EXPECT_TRUE(quit && BuffersReleased()) << "the key behind them was taken";
    EXPECT_LE(paintsDrawn, 2) << "each message drew on its own";
    SetTimeReader(NULL);
}

// A second later at every reading.
void ReadNextSecond(SYSTEMTIME *time)
{
    static int second = 0;
    *time = ClockTime(10, 10, second++ % 60);
}

// A posted PBT_POWERSETTINGCHANGE comes from a program, not the system: its lParam is no
// record to read (a bogus one would crash the saver, a real one could turn it off).
TEST_F(SaverWindow, APostedPowerSettingChangeIsNotRead)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    static POWERBROADCAST_SETTING displayOff = {};
    displayOff.PowerSetting = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
    displayOff.DataLength = sizeof(DWORD);
    ZeroMemory(displayOff.Data, sizeof(displayOff.Data));
    PostMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, (LPARAM)0x10);
    PostMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, (LPARAM)&displayOff);
    PumpMessages(0);
    EXPECT_FALSE(TornDown());
    SetTimeReader(ReadNextSecond);
    const ClockBuffers &clock = Buffers();
    // The hands' pivot: every tick (each a new second here) draws it again.
    const POINT pivot = {clock.width / 2 - handsOffset, clock.height / 2 - handsOffset};
    SetPixel(clock.frameDC, pivot.x, pivot.y, marker);
    SendMessageA(window, WM_TIMER, 1, 0);
    UpdateWindow(window);
    EXPECT_NE(GetPixel(clock.frameDC, pivot.x, pivot.y), marker) << "the posted record turned it off";
    // Sent, as the system sends it, the same record is followed.
    SendFromAnotherThread(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, (LPARAM)&displayOff);
    SetPixel(clock.frameDC, pivot.x, pivot.y, marker);
    SendMessageA(window, WM_TIMER, 1, 0);
    UpdateWindow(window);
    EXPECT_EQ(GetPixel(clock.frameDC, pivot.x, pivot.y), marker) << "nothing is drawn with the display off";
    SetTimeReader(NULL);
}

// The window takes the run mode and the settings when it is made: what start-up's record says
// afterwards changes nothing.
TEST_F(SaverWindow, TheWindowKeepsWhatItWasMadeWith)
{
    host.settings.dimAfter = 0;
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    host.runMode = RunModePreview;
    host.settings.dimAfter = 1;
    SetSaverRunStart(GetTickCount() - 5 * 60000u);
    InvalidateRect(window, NULL, FALSE);
    UpdateWindow(window);
    EXPECT_FALSE(Buffers().faceDimmed) << "the dimming was read after the window was made";
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(TornDown()) << "a key ends the full-screen saver it was made as";
    host.runMode = RunModeSaver;
    host.settings.dimAfter = 0;
}

// The run's start moved back in place of a wait: past dimAfter minutes the clocks show at 40%.
// The clock shows 10:08:30, its hands away from the dial's point read (at the real time the
// minute hand covers that point during every hour's minute 43).
TEST_F(SaverWindow, TheClocksDimAfterTheSettingsMinutesOfARun)
{
    testTime = ClockTime(10, 8, 30);
    SetTimeReader(ReadTestTime);
    const struct {
        DWORD dimAfter;
        DWORD minutesRun;
        bool dimmed;
    } cases[] = {{0, 600, false}, {15, 14, false}, {15, 16, true}, {1, 1, true}, {120, 119, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.dimAfter) + " after " + std::to_string(c.minutesRun));
        host.settings.dimAfter = c.dimAfter;
        ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
        SetSaverRunStart(GetTickCount() - c.minutesRun * 60000u - 500);
        InvalidateRect(window, NULL, FALSE);
        UpdateWindow(window);
        const ClockBuffers &clock = Buffers();
        // The white dial left of the middle picture.
        int x = clock.width / 2 - (int)(ComputeClockGeometry(clock.width, clock.height).dialRadius * 0.55);
        int y = clock.height / 2 + 40;
        COLORREF shown = GetPixel(clock.frameDC, x, y);
        EXPECT_EQ(shown, c.dimmed ? RGB(102, 102, 102) : RGB(255, 255, 255)) << std::hex << shown;
        HDC windowDC = GetDC(window);
        EXPECT_EQ(GetPixel(windowDC, x, y), shown);
        ReleaseDC(window, windowDC);
        EXPECT_EQ(clock.faceDimmed != FALSE, c.dimmed);
    }
    host.settings.dimAfter = 0;
}

// Full screen the picture moves each minute within its face's margin; the preview keeps still.
TEST_F(SaverWindow, FullScreenThePictureMovesEachMinuteAndThePreviewDoesNot)
{
    host.settings.shift = ShiftMove;
    SetTimeReader([](SYSTEMTIME *time) { *time = ClockTime(10, 3, 0); });
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clock = Buffers();
    EXPECT_EQ(clock.margin, ShiftReach(clock.width, clock.height));
    ASSERT_GT(clock.margin, 0);
    POINT offset = ShiftOffset(10 * 60 + 3, clock.width, clock.height);
    EXPECT_EQ(offset.x, 3);
    // The frame's pixel shows the face's pixel the offset away (beside the margin).
    for (POINT p : {POINT{3, 700}, POINT{900, 20}, POINT{500, 740}}) {
        EXPECT_EQ(GetPixel(clock.frameDC, p.x, p.y),
                  GetPixel(clock.faceDC, p.x - offset.x + clock.margin, p.y - offset.y + clock.margin))
            << p.x << "," << p.y;
    }
    ASSERT_NE(OpenSaver(RunModePreview), nullptr);
    EXPECT_EQ(Buffers().margin, 0);
    SetTimeReader(NULL);
    host.settings.shift = ShiftStill;
}

TEST_F(SaverWindow, DestroyingTheWindowTearsDown)
{
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    DestroyWindow(window);
    window = NULL;
    EXPECT_TRUE(TornDown());
}

struct PreviewCase {
    int clientWidth;
    int clientHeight;
    int bufferWidth;
    int bufferHeight;
};

const PreviewCase previewCases[] = {
    {152, 112, 912, 672}, {768, 600, 768, 600}, {200, 150, 1000, 750}, {100, 100, 700, 700},
    {1000, 500, 1000, 500}, {800, 900, 800, 900}, {0, 0, 1, 1}, {0, 40, 1, 40}, {1, 1, 768, 768},
};

TEST_F(SaverWindow, PreviewIsAChildOfTheParentWithEnlargedBuffers)
{
    for (const PreviewCase &c : previewCases) {
        SCOPED_TRACE(std::to_string(c.clientWidth) + "x" + std::to_string(c.clientHeight));
        ASSERT_NE(OpenSaver(RunModePreview, c.clientWidth, c.clientHeight), nullptr);
        const ClockBuffers &clockBuffers = Buffers();
        RECT parentClient;
        GetClientRect(parent, &parentClient);
        ASSERT_EQ(parentClient.right, c.clientWidth) << "the test's parent window";
        ASSERT_EQ(parentClient.bottom, c.clientHeight) << "the test's parent window";
        EXPECT_EQ(GetParent(window), parent);
        EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, c.clientWidth);
        EXPECT_EQ(client.bottom, c.clientHeight);
        EXPECT_EQ(clockBuffers.width, c.bufferWidth);
        EXPECT_EQ(clockBuffers.height, c.bufferHeight);
        BITMAP bitmap;
        ZeroMemory(&bitmap, sizeof(bitmap));
        ASSERT_NE(GetObjectA(clockBuffers.faceBitmap, sizeof(bitmap), &bitmap), 0);
        EXPECT_EQ(bitmap.bmWidth, c.bufferWidth);
        EXPECT_EQ(bitmap.bmHeight, c.bufferHeight);
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "painted during creation";
        // A later tick paints again without trouble.
        SendMessageA(window, WM_TIMER, 1, 0);
        UpdateWindow(window);
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
    }
}

TEST_F(SaverWindow, PreviewShowsTheFrameShrunkIntoTheWindow)
{
    ASSERT_NE(OpenSaver(RunModePreview, 152, 112), nullptr);
    const ClockBuffers &clockBuffers = Buffers();
    // A frame of one colour shrinks to that colour whatever the half-tone filter does.
    const COLORREF marker = RGB(240, 40, 40);
    HBRUSH brush = CreateSolidBrush(marker);
    RECT whole = {0, 0, clockBuffers.width, clockBuffers.height};
    FillRect(clockBuffers.faceDC, &whole, brush);
    DeleteObject(brush);
    // A time change has the frame drawn whole from the face as it is now, at the next paint.
    SendMessageA(window, WM_TIMECHANGE, 0, 0);
    UpdateWindow(window);
    HDC windowDC = GetDC(window);
    EXPECT_EQ(GetPixel(windowDC, 2, 109), marker);
    EXPECT_EQ(GetPixel(windowDC, 149, 109), marker);
    ReleaseDC(window, windowDC);
}

// The preview's frame shrunk into the window as a half-tone stretch of the same frame comes
// out. Columns of one pixel, black and white in turn, tell it from a plain stretch, which keeps
// one column in six: Windows averages them to grey. Wine 8's half-tone takes its samples
// between source pixels instead; at the preview's whole factor of 6 it keeps the black columns
// where a plain stretch keeps the white ones, so the comparison holds on both.
TEST_F(SaverWindow, PreviewShrinksWithHalfToneAveraging)
{
    ASSERT_NE(OpenSaver(RunModePreview, 152, 112), nullptr);
    const ClockBuffers &clockBuffers = Buffers();
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    for (int x = 0; x < clockBuffers.width; ++x) {
        RECT column = {x, 0, x + 1, clockBuffers.height};
        FillRect(clockBuffers.faceDC, &column, x % 2 == 0 ? black : white);
    }
    SendMessageA(window, WM_TIMECHANGE, 0, 0);
    UpdateWindow(window);

    // The same frame shrunk here, once with half-tone and once plainly.
    HDC windowDC = GetDC(window);
    HDC shrunk[2];
    HBITMAP bitmaps[2];
    HGDIOBJ previous[2];
    const int modes[2] = {HALFTONE, COLORONCOLOR};
    for (int i = 0; i < 2; ++i) {
        shrunk[i] = CreateCompatibleDC(windowDC);
        bitmaps[i] = CreateCompatibleBitmap(windowDC, 152, 112);
        previous[i] = SelectObject(shrunk[i], bitmaps[i]);
        SetStretchBltMode(shrunk[i], modes[i]);
        SetBrushOrgEx(shrunk[i], 0, 0, NULL);
        StretchBlt(shrunk[i], 0, 0, 152, 112, clockBuffers.frameDC, 0, 0, clockBuffers.width, clockBuffers.height,
                   SRCCOPY);
    }
    // Corners, clear of the hands.
    const POINT points[] = {{2, 2}, {3, 2}, {149, 2}, {2, 109}, {3, 109}, {149, 109}, {75, 105}};
    int differFromPlain = 0;
    for (const POINT &p : points) {
        COLORREF shown = GetPixel(windowDC, p.x, p.y);
        EXPECT_EQ(shown, GetPixel(shrunk[0], p.x, p.y)) << p.x << "," << p.y << " " << std::hex << shown;
        if (shown != GetPixel(shrunk[1], p.x, p.y))
            ++differFromPlain;
    }
    EXPECT_GT(differFromPlain, 0) << "the preview looks like a plain stretch";
    for (int i = 0; i < 2; ++i) {
        SelectObject(shrunk[i], previous[i]);
        DeleteObject(bitmaps[i]);
        DeleteDC(shrunk[i]);
    }
    ReleaseDC(window, windowDC);
}

TEST_F(SaverWindow, DestroyingThePreviewParentEndsThePreview)
{
    ASSERT_NE(OpenSaver(RunModePreview, 152, 112), nullptr);
    DestroyWindow(parent);
    parent = NULL;
    EXPECT_FALSE(IsWindow(window));
    window = NULL;
    EXPECT_TRUE(TornDown());
}

struct BufferSizeCase {
    BOOL preview;
    int clientWidth;
    int clientHeight;
    int width;
    int height;
};

const BufferSizeCase bufferSizeCases[] = {
    {FALSE, 1920, 1080, 1920, 1080}, {FALSE, 1024, 768, 1024, 768}, {FALSE, 0, 0, 1, 1},
    {TRUE, 152, 112, 912, 672},      {TRUE, 112, 152, 672, 912},    {TRUE, 768, 600, 768, 600},
    {TRUE, 200, 150, 1000, 750},     {TRUE, 100, 100, 700, 700},    {TRUE, 1000, 500, 1000, 500},
    {TRUE, 769, 769, 769, 769},      {TRUE, 2000, 1500, 2000, 1500}, {TRUE, 0, 0, 1, 1},
    {TRUE, 0, 300, 1, 300},          {TRUE, 300, 0, 300, 1},        {TRUE, -5, 10, 1, 10},
    {TRUE, 385, 385, 385, 385},      {TRUE, 384, 384, 768, 768},
    // Thin windows: the longer side stays within 4096 pixels, the factor at least 1.
    {TRUE, 992, 18, 3968, 72},       {TRUE, 18, 992, 72, 3968},     {TRUE, 30, 16384, 30, 16384},
    {TRUE, 1, 4096, 1, 4096},        {TRUE, 1, 2048, 2, 4096},      {TRUE, 1, 2049, 1, 2049},
    {TRUE, 1, 1, 768, 768},          {TRUE, 512, 4, 4096, 32},      {TRUE, 513, 4, 3591, 28},
};

TEST(BufferSize, PreviewEnlargesByTheWholeFactorAndNeverBelowOnePixel)
{
    for (const BufferSizeCase &c : bufferSizeCases) {
        int width = 0;
        int height = 0;
        ChooseBufferSize(c.preview, c.clientWidth, c.clientHeight, &width, &height);
        EXPECT_EQ(width, c.width) << c.clientWidth << "x" << c.clientHeight << (c.preview ? " preview" : "");
        EXPECT_EQ(height, c.height) << c.clientWidth << "x" << c.clientHeight << (c.preview ? " preview" : "");
    }
}

// Displays of our own in place of the system's, through the saver's display reader.
DisplayLayout fakeDisplay;

void ReadFakeDisplay(DisplayLayout *display)
{
    *display = fakeDisplay;
}

void SetFakeDisplay(RECT virtualScreen, std::vector<RECT> monitors, int mainIndex)
{
    ZeroMemory(&fakeDisplay, sizeof(fakeDisplay));
    fakeDisplay.virtualScreen = virtualScreen;
    for (size_t i = 0; i < monitors.size() && i < MaxMonitors; ++i)
        fakeDisplay.monitors[i] = monitors[i];
    fakeDisplay.count = (int)monitors.size();
    fakeDisplay.mainIndex = mainIndex;
}

// The real screen is 1024 x 768 at 0,0; the layouts keep the clocks the tests read on it.
// Two monitors, the main one on the right, the virtual screen from x = -424: the left
// monitor's clock is off the real screen, the main one's and the black below it are on it.
const RECT twoVirtual = {-424, 0, 600, 500};
const std::vector<RECT> twoMonitors = {{0, 0, 600, 400}, {-424, 0, 0, 500}};
const RECT oneVirtual = {0, 0, 1024, 768};
const std::vector<RECT> oneMonitor = {{0, 0, 1024, 768}};

class SaverMonitors : public SaverWindow {
protected:
    void SetUp() override
    {
        SaverWindow::SetUp();
        SetDisplayReader(ReadFakeDisplay);
    }
    void TearDown() override
    {
        SaverWindow::TearDown();
        SetDisplayReader(NULL);
        SetTimeReader(NULL);
        host.settings.monitors = MonitorsEvery;
    }

    // The window's pixel at a client point.
    COLORREF ClientPixel(int x, int y)
    {
        HDC windowDC = GetDC(window);
        COLORREF pixel = GetPixel(windowDC, x, y);
        ReleaseDC(window, windowDC);
        return pixel;
    }

    // Every clock has the size and place of its monitor, and the window shows its ring.
    void ExpectClocks(const RECT &virtualScreen, const std::vector<RECT> &monitors)
    {
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_TRUE(EqualRect(&rect, &virtualScreen))
            << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
        for (size_t i = 0; i < monitors.size(); ++i) {
            SCOPED_TRACE("clock " + std::to_string(i));
            ClockPlace place = {};
            const ClockBuffers *clock = SaverClock((int)i, &place);
            ASSERT_NE(clock, nullptr);
            EXPECT_EQ(place.x, monitors[i].left - virtualScreen.left);
            EXPECT_EQ(place.y, monitors[i].top - virtualScreen.top);
            EXPECT_EQ(place.width, monitors[i].right - monitors[i].left);
            EXPECT_EQ(place.height, monitors[i].bottom - monitors[i].top);
            EXPECT_EQ(clock->width, place.width);
            EXPECT_EQ(clock->height, place.height);
            EXPECT_FALSE(clock->faceDirty) << "the face was drawn";
            POINT ring = RingPoint(place.width, place.height);
            COLORREF framePixel = GetPixel(clock->frameDC, ring.x, ring.y);
            EXPECT_TRUE(IsRingBlue(framePixel)) << std::hex << framePixel;
            if (monitors[i].left + ring.x >= 0) {
                EXPECT_EQ(ClientPixel(place.x + ring.x, place.y + ring.y), framePixel);
            }
        }
        EXPECT_EQ(SaverClock((int)monitors.size(), NULL), nullptr) << "no clock more";
    }
};

TEST_F(SaverMonitors, OneWindowOverTheVirtualScreenWithAClockOnEachMonitor)
{
    SetFakeDisplay(twoVirtual, twoMonitors, 0);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    ExpectClocks(twoVirtual, twoMonitors);
    // Below the main monitor no monitor shows anything: black.
    EXPECT_EQ(ClientPixel(424 + 300, 450), RGB(0, 0, 0));
}

struct MonitorsValueCase {
    DWORD value;
    bool everyMonitor;
};

const MonitorsValueCase monitorsValueCases[] = {
    {MonitorsEvery, true}, {MonitorsMainOnly, false}, {2, true}, {0xFFFFFFFF, true},
};

TEST_F(SaverMonitors, MainOnlyForTheValueOneAloneWithTheOthersBlack)
{
    // The main monitor on the left here, so that the other one's black is on the real screen.
    const RECT screen = {0, 0, 1024, 600};
    const std::vector<RECT> monitors = {{0, 0, 600, 400}, {600, 0, 1024, 600}};
    for (const MonitorsValueCase &c : monitorsValueCases) {
        SCOPED_TRACE(c.value);
        host.settings.monitors = c.value;
        SetFakeDisplay(screen, monitors, 0);
        ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
        if (c.everyMonitor) {
            ExpectClocks(screen, monitors);
        } else {
            ExpectClocks(screen, {monitors[0]});
            POINT ring = RingPoint(424, 600);
            EXPECT_EQ(ClientPixel(600 + ring.x, ring.y), RGB(0, 0, 0));
            EXPECT_EQ(ClientPixel(600 + 212, 300), RGB(0, 0, 0));
        }
    }
}

TEST_F(SaverMonitors, MirroredMonitorsShareOneClock)
{
    SetFakeDisplay(oneVirtual, {oneMonitor[0], oneMonitor[0]}, 1);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    ExpectClocks(oneVirtual, oneMonitor);
}

// The message comes after the system has changed what the enumeration returns.
void ChangeDisplays(HWND window, RECT virtualScreen, const std::vector<RECT> &monitors)
{
    SetFakeDisplay(virtualScreen, monitors, 0);
    SendMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(virtualScreen.right, virtualScreen.bottom));
    EXPECT_TRUE(WaitForFaces(window)) << "the faces were not drawn again";
}

TEST_F(SaverMonitors, DisplayChangesMoveTheWindowAndRedrawEveryClockWithoutLeaking)
{
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    // One round first, so that whatever the platform keeps after its first use is counted.
    ChangeDisplays(window, twoVirtual, twoMonitors);
    ChangeDisplays(window, oneVirtual, oneMonitor);
    ProcessUsage before;
    ReadOwnUsage(&before);
    for (int change = 0; change < 20; ++change) {
        SCOPED_TRACE("change " + std::to_string(change));
        bool two = change % 2 == 0;
        ChangeDisplays(window, two ? twoVirtual : oneVirtual, two ? twoMonitors : oneMonitor);
        ExpectClocks(two ? twoVirtual : oneVirtual, two ? twoMonitors : oneMonitor);
        EXPECT_FALSE(TornDown()) << "a display change is no reason to close";
    }
    ProcessUsage after;
    ReadOwnUsage(&after);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_LE(after.handles, before.handles + 2);
}

// The system sends WM_DISPLAYCHANGE with a time limit, and drops it for a window that
// does not take it in time: the next tick finds the new displays all the same.
TEST_F(SaverMonitors, ADisplayChangeWhoseMessageWasLostIsFollowedAtTheNextTick)
{
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    for (int change = 0; change < 2; ++change) {
        SCOPED_TRACE("change " + std::to_string(change));
        bool two = change == 0;
        SetFakeDisplay(two ? twoVirtual : oneVirtual, two ? twoMonitors : oneMonitor, 0);
        const RECT &expected = two ? twoVirtual : oneVirtual;
        RECT rect = {};
        DWORD start = GetTickCount();
        do {
            PumpMessages(50);
            GetWindowRect(window, &rect);
        } while (!EqualRect(&rect, &expected) && GetTickCount() - start < 10000);
        EXPECT_TRUE(WaitForFaces(window));
        ExpectClocks(expected, two ? twoMonitors : oneMonitor);
        EXPECT_FALSE(TornDown());
    }
}

struct SameDisplaysCase {
    const char *what;
    void (*change)(DisplayLayout *display);
    bool same;
    bool sameRects;   // what SameMonitorRects, which the tick compares first, says
};

const SameDisplaysCase sameDisplaysCases[] = {
    {"nothing changed", [](DisplayLayout *) {}, true, true},
    {"the virtual screen moved", [](DisplayLayout *d) { OffsetRect(&d->virtualScreen, -1, 0); }, false, true},
    {"a monitor resized", [](DisplayLayout *d) { d->monitors[1].bottom = 600; }, false, false},
    {"a monitor moved", [](DisplayLayout *d) { OffsetRect(&d->monitors[0], 1, 0); }, false, false},
    {"the monitors swapped", [](DisplayLayout *d) { std::swap(d->monitors[0], d->monitors[1]); }, false, false},
    {"another main monitor", [](DisplayLayout *d) { d->mainIndex = 1; }, false, true},
    {"a monitor fewer", [](DisplayLayout *d) { d->count = 1; }, false, false},
    {"a monitor more", [](DisplayLayout *d) { d->monitors[d->count++] = {600, 0, 900, 200}; }, false, false},
    {"a rectangle past the count", [](DisplayLayout *d) { d->monitors[5].right = 9; }, true, true},
    {"another colour depth", [](DisplayLayout *d) { d->bitsPerPixel = 16; }, false, true},
};

TEST(SameDisplays, EveryRectangleTheMainMonitorAndTheCountCount)
{
    SetFakeDisplay(twoVirtual, twoMonitors, 0);
    for (const SameDisplaysCase &c : sameDisplaysCases) {
        SCOPED_TRACE(c.what);
        DisplayLayout changed = fakeDisplay;
        c.change(&changed);
        EXPECT_EQ(SameDisplays(&fakeDisplay, &changed) != FALSE, c.same);
        EXPECT_EQ(SameDisplays(&changed, &fakeDisplay) != FALSE, c.same);
        EXPECT_EQ(SameMonitorRects(&fakeDisplay, &changed) != FALSE, c.sameRects);
        EXPECT_EQ(SameMonitorRects(&changed, &fakeDisplay) != FALSE, c.sameRects);
    }
}

// The tick compares the monitors' rectangles every second and reads the displays whole once
// a minute: a change only the whole reading shows (the colour depth), whose message was lost,
// is followed within a minute's ticks, and not at the first of them.
TEST_F(SaverMonitors, AColourDepthChangeWhoseMessageWasLostIsFollowedWithinAMinute)
{
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    fakeDisplay.bitsPerPixel = 32;
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    ASSERT_TRUE(WaitForFaces(window));
    fakeDisplay.bitsPerPixel = 16;
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_TRUE(SaverFacesDrawn()) << "the first tick made the clocks again";
    int ticks = 1;
    while (SaverFacesDrawn() && ticks < 61) {
        SendMessageA(window, WM_TIMER, 1, 0);
        ++ticks;
    }
    EXPECT_FALSE(SaverFacesDrawn()) << "61 ticks did not make the clocks again";
    EXPECT_LE(ticks, 60);
    EXPECT_TRUE(WaitForFaces(window));
    ExpectClocks(oneVirtual, oneMonitor);
    EXPECT_FALSE(TornDown());
}

// A time that moves on by 17 seconds at every reading: a clock that read the time for itself
// would show another second than the clock before it.
int timeReadings = 0;

void ReadRacingTime(SYSTEMTIME *time)
{
    *time = ClockTime(10, 10, (timeReadings++ * 17) % 60);
}

// The pixels of a clock's frame, row by row.
std::vector<COLORREF> FramePixels(const ClockBuffers *clock)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < clock->height; y += 2)
        for (int x = 0; x < clock->width; x += 2)
            pixels.push_back(GetPixel(clock->frameDC, x, y));
    return pixels;
}

TEST_F(SaverMonitors, EveryClockOfAPaintShowsTheSameSecond)
{
    const RECT screen = {0, 0, 1000, 400};
    SetFakeDisplay(screen, {{0, 0, 500, 400}, {500, 0, 1000, 400}}, 0);
    timeReadings = 0;
    SetTimeReader(ReadRacingTime);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    std::vector<COLORREF> previous;
    for (int paint = 0; paint < 3; ++paint) {
        SCOPED_TRACE("paint " + std::to_string(paint));
        InvalidateRect(window, NULL, FALSE);
        UpdateWindow(window);
        const ClockBuffers *left = SaverClock(0, NULL);
        const ClockBuffers *right = SaverClock(1, NULL);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        std::vector<COLORREF> pixels = FramePixels(left);
        EXPECT_TRUE(pixels == FramePixels(right)) << "the two clocks show different times";
        // The time source did move on: the hands of this paint are not those of the last.
        if (!previous.empty()) {
            EXPECT_FALSE(pixels == previous);
        }
        previous = pixels;
    }
}

// The second monitor is too large for any buffer: it stays black, the main one shows its clock
// and the window goes on.
TEST_F(SaverMonitors, AMonitorWhoseBuffersCannotBeMadeStaysBlack)
{
    const RECT screen = {0, 0, 1024, 768};
    SetFakeDisplay(screen, {{0, 0, 600, 400}, {600, 0, 60600, 60400}}, 0);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    ClockPlace place = {};
    const ClockBuffers *made = SaverClock(0, &place);
    ASSERT_NE(made, nullptr);
    POINT ring = RingPoint(600, 400);
    EXPECT_TRUE(IsRingBlue(GetPixel(made->frameDC, ring.x, ring.y)));
    EXPECT_EQ(ClientPixel(ring.x, ring.y), GetPixel(made->frameDC, ring.x, ring.y));
    const ClockBuffers *failed = SaverClock(1, &place);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->frameDC, nullptr);
    EXPECT_EQ(failed->faceBitmap, nullptr);
    EXPECT_EQ(ClientPixel(800, 300), RGB(0, 0, 0));
    EXPECT_EQ(ClientPixel(1000, 700), RGB(0, 0, 0));
    // Ticks and paints go on for the clock there is.
    SendMessageA(window, WM_TIMER, 1, 0);
    UpdateWindow(window);
    EXPECT_FALSE(TornDown());
    EXPECT_TRUE(IsRingBlue(ClientPixel(ring.x, ring.y)));
}

// Faces held back on the face job's thread until the test lets them go: the picture that
// takes long to decode, made as long as the test needs.
HANDLE faceGate = NULL;
LONG facesHeld = 0;

void HoldFace(int)
{
    InterlockedIncrement(&facesHeld);
    WaitForSingleObject(faceGate, 60000);
}

class HeldFaces : public SaverMonitors {
protected:
    void SetUp() override
    {
        SaverMonitors::SetUp();
        faceGate = CreateEventA(NULL, TRUE, FALSE, NULL);
        facesHeld = 0;
        SetFaceJobHook(HoldFace);
    }
    void TearDown() override
    {
        LetFacesGo();
        SaverMonitors::TearDown();
        EXPECT_TRUE(WaitForFaceJobs(30000));
        SetFaceJobHook(NULL);
        CloseHandle(faceGate);
        faceGate = NULL;
    }

    void LetFacesGo() { SetEvent(faceGate); }

    // Opens the saver without waiting for its faces, and waits until the first is held.
    HWND OpenHeld()
    {
        host.runMode = RunModeSaver;
        host.parentWindow = NULL;
        window = CreateSaverWindow(host.instance, SW_SHOWNORMAL);
        DWORD start = GetTickCount();
        while (InterlockedCompareExchange(&facesHeld, 0, 0) == 0 && GetTickCount() - start < 10000)
            Sleep(5);
        return window;
    }
};

const RECT threeVirtual = {0, 0, 1024, 768};
const std::vector<RECT> threeMonitors = {{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 1024, 768}};

TEST_F(HeldFaces, AKeyEndsTheSaverWhileItsFacesAreStillBeingDrawn)
{
    SetFakeDisplay(threeVirtual, threeMonitors, 0);
    ASSERT_NE(OpenHeld(), nullptr);
    ASSERT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1) << "the first face is being drawn";
    // The window answers meanwhile: it painted (black) and takes its messages.
    EXPECT_FALSE(SaverFacesDrawn());
    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "the first paint did not wait for the faces";
    EXPECT_EQ(ClientPixel(200, 150), RGB(0, 0, 0));
    SendMessageA(window, WM_TIMER, 1, 0);
    UpdateWindow(window);
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(TornDown()) << "the key ended the saver";
    EXPECT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1) << "while its first face was still being drawn";
    // Let go, the job stops before the next face and releases the buffers it was given.
    LetFacesGo();
    EXPECT_TRUE(WaitForFaceJobs(30000));
    EXPECT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1) << "no face is drawn after the tear-down";
}

// Another program posts the window's "face drawn" and "job ended" messages with the numbers a
// job would use, while the job still draws the first face: the window believes none of them
// (no face shows before it is drawn, no second job starts beside the one that draws), and
// shows the faces once the job has really drawn them.
TEST_F(HeldFaces, ForgedFaceMessagesAreNotBelieved)
{
    SetFakeDisplay(threeVirtual, threeMonitors, 0);
    ASSERT_NE(OpenHeld(), nullptr);
    ASSERT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1);
    for (UINT message : {(UINT)FaceDrawnMessage, (UINT)NextFaceDrawnMessage})
        for (WPARAM number = 0; number < 4; ++number)
            for (LPARAM index : {(LPARAM)-1, (LPARAM)0, (LPARAM)1, (LPARAM)2, (LPARAM)MaxMonitors, (LPARAM)0x7FFFFFFF})
                PostMessageA(window, message, number, index);
    PumpMessages(100);
    EXPECT_FALSE(SaverFacesDrawn()) << "a forged message showed a face not drawn";
    SendMessageA(window, WM_TIMER, 1, 0);
    PumpMessages(100);
    EXPECT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1) << "a forged end started another job";
    EXPECT_FALSE(TornDown());
    LetFacesGo();
    DWORD start = GetTickCount();
    while (!SaverFacesDrawn() && GetTickCount() - start < 10000)
        PumpMessages(20);
    EXPECT_TRUE(SaverFacesDrawn());
}

// A face whose drawing does not end (a picture that hangs its decoder) is drawn once: the ticks
// never start it again, nor any other face meanwhile, and the window goes on answering.
TEST_F(HeldFaces, AFaceThatDoesNotFinishIsNotStartedAgainAtTheTicks)
{
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    ASSERT_NE(OpenHeld(), nullptr);
    ASSERT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1);
    PumpMessages(3500);   // three ticks and more
    EXPECT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1) << "the face was started again";
    EXPECT_FALSE(SaverFacesDrawn());
    EXPECT_FALSE(TornDown());
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(TornDown());
}

// A hot-plug sends WM_DISPLAYCHANGE two or three times, and the tick looks too: displays that
// did not change start no second job beside the one that draws.
TEST_F(HeldFaces, DisplayChangesThatChangeNothingStartNoSecondJob)
{
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    ASSERT_NE(OpenHeld(), nullptr);
    ASSERT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1);
    for (int i = 0; i < 3; ++i) {
        SendMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
        SendMessageA(window, WM_TIMER, 1, 0);
    }
    PumpMessages(500);
    LetFacesGo();
    ASSERT_TRUE(WaitForFaces(window));
    ASSERT_TRUE(WaitForFaceJobs(30000));
    EXPECT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1) << "another job drew the same face";
    ExpectClocks(oneVirtual, oneMonitor);
}

// A storm of real changes while a large picture decodes: one job at a time decodes and
// draws, those given up meanwhile never start, and the last displays get their clocks.
TEST_F(HeldFaces, AStormOfDisplayChangesDrawsOneJobAtATime)
{
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    ASSERT_NE(OpenHeld(), nullptr);
    for (int change = 0; change < 12; ++change) {
        bool two = change % 2 == 0;
        SetFakeDisplay(two ? twoVirtual : oneVirtual, two ? twoMonitors : oneMonitor, 0);
        SendMessageA(window, WM_DISPLAYCHANGE, 32, 0);
        PumpMessages(20);
    }
    PumpMessages(300);
    EXPECT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 1) << "jobs drew side by side";
    LetFacesGo();
    ASSERT_TRUE(WaitForFaces(window));
    ExpectClocks(oneVirtual, oneMonitor);
    // The first face, then the last job's one face, and nothing of the jobs given up.
    EXPECT_EQ(InterlockedCompareExchange(&facesHeld, 0, 0), 2);
}

TEST_F(HeldFaces, ADisplayChangeWhileFacesAreDrawnGivesTheOldBuffersUpWithoutLeaking)
{
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    // Once first, so that what the platform keeps after its first use is counted.
    LetFacesGo();
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    CloseSaver();
    ASSERT_TRUE(WaitForFaceJobs(30000));
    ProcessUsage before;
    ReadOwnUsage(&before);
    ResetEvent(faceGate);
    facesHeld = 0;
    ASSERT_NE(OpenHeld(), nullptr);
    for (int change = 0; change < 4; ++change) {
        bool two = change % 2 == 0;
        SetFakeDisplay(two ? twoVirtual : oneVirtual, two ? twoMonitors : oneMonitor, 0);
        SendMessageA(window, WM_DISPLAYCHANGE, 32, 0);
        UpdateWindow(window);
        EXPECT_FALSE(SaverFacesDrawn());
    }
    LetFacesGo();
    ASSERT_TRUE(WaitForFaces(window));
    ExpectClocks(oneVirtual, oneMonitor);
    CloseSaver();
    ASSERT_TRUE(WaitForFaceJobs(30000));
    ProcessUsage after;
    ReadOwnUsage(&after);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects) << "every job released the buffers it was given";
}

// Lets the window's messages flow but those from the face job that `drop` names; whether
// every face shows within 10 s.
bool FacesShowWithout(HWND window, bool (*drop)(const MSG &message))
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            if (message.message == FaceDrawnMessage && drop(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (SaverFacesDrawn())
            return true;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

// A monitor whose "face drawn" message is lost would stay black for the run: the job's end
// marks every face it drew, and a lost end is noticed at the tick.
TEST_F(SaverMonitors, AFaceWhoseMessageWasLostShowsAllTheSame)
{
    const struct {
        const char *lost;
        bool (*drop)(const MSG &message);
    } cases[] = {
        {"the second face's", [](const MSG &m) { return m.lParam == 1; }},
        {"every face's", [](const MSG &m) { return m.lParam >= 0; }},
        {"every face's and the end's", [](const MSG &) { return true; }},
    };
    SetFakeDisplay(twoVirtual, twoMonitors, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lost);
        CloseSaver();
        host.runMode = RunModeSaver;
        host.parentWindow = NULL;
        window = CreateSaverWindow(host.instance, SW_SHOWNORMAL);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(FacesShowWithout(window, c.drop));
        UpdateWindow(window);
        ExpectClocks(twoVirtual, twoMonitors);
    }
}

// Puts `replacement` in this program's import table in place of `name` from `dll`; the
// function it replaced, or NULL when the program imports no such function.
void *ReplaceImport(const char *dll, const char *name, void *replacement)
{
    BYTE *base = (BYTE *)GetModuleHandleA(NULL);
    const IMAGE_NT_HEADERS *headers = (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR *library = (const IMAGE_IMPORT_DESCRIPTOR *)(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        if (lstrcmpiA((const char *)(base + library->Name), dll) != 0)
            continue;
        const IMAGE_THUNK_DATA *names = (const IMAGE_THUNK_DATA *)(base + library->OriginalFirstThunk);
        IMAGE_THUNK_DATA *slots = (IMAGE_THUNK_DATA *)(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME *byName = (const IMAGE_IMPORT_BY_NAME *)(base + names->u1.AddressOfData);
            if (strcmp((const char *)byName->Name, name) != 0)
                continue;
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &protection);
            void *former = (void *)slots->u1.Function;
            slots->u1.Function = (ULONG_PTR)replacement;
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
            return former;
        }
    }
    return NULL;
}

// What the face job's thread did, in order: 'F' a flush of its GDI batch, 'P' a face reported.
CRITICAL_SECTION jobCallsLock;
std::vector<std::pair<char, DWORD>> jobCalls;
BOOL(WINAPI *realGdiFlush)(void) = NULL;
BOOL(WINAPI *realPostMessage)(HWND, UINT, WPARAM, LPARAM) = NULL;

void RecordJobCall(char call)
{
    EnterCriticalSection(&jobCallsLock);
    jobCalls.push_back({call, GetCurrentThreadId()});
    LeaveCriticalSection(&jobCallsLock);
}

BOOL WINAPI RecordGdiFlush(void)
{
    RecordJobCall('F');
    return realGdiFlush();
}

BOOL WINAPI RecordPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == FaceDrawnMessage && lParam >= 0)
        RecordJobCall('P');
    return realPostMessage(window, message, wParam, lParam);
}

// GDI batches calls per thread: a face reported before its thread's batch is flushed may be
// copied with its last strokes missing. Every face is flushed before it is reported.
TEST_F(SaverMonitors, EachFaceIsFlushedBeforeItIsReported)
{
    InitializeCriticalSection(&jobCallsLock);
    jobCalls.clear();
    realGdiFlush = (BOOL(WINAPI *)(void))ReplaceImport("gdi32.dll", "GdiFlush", (void *)RecordGdiFlush);
    realPostMessage = (BOOL(WINAPI *)(HWND, UINT, WPARAM, LPARAM))ReplaceImport("user32.dll", "PostMessageW",
                                                                              (void *)RecordPostMessage);
    ASSERT_NE(realPostMessage, nullptr);
    if (realGdiFlush != NULL) {
        SetFakeDisplay(twoVirtual, twoMonitors, 0);
        EXPECT_NE(OpenSaver(RunModeSaver), nullptr);
        CloseSaver();
        EXPECT_TRUE(WaitForFaceJobs(30000));
        ReplaceImport("gdi32.dll", "GdiFlush", (void *)realGdiFlush);
    }
    ReplaceImport("user32.dll", "PostMessageW", (void *)realPostMessage);
    DeleteCriticalSection(&jobCallsLock);
    ASSERT_NE(realGdiFlush, nullptr) << "nothing flushes";
    int reported = 0;
    for (size_t i = 0; i < jobCalls.size(); ++i) {
        if (jobCalls[i].first != 'P')
            continue;
        ++reported;
        bool flushed = false;
        for (size_t j = i; j-- > 0 && !(jobCalls[j].first == 'P' && jobCalls[j].second == jobCalls[i].second);)
            flushed = flushed || (jobCalls[j].first == 'F' && jobCalls[j].second == jobCalls[i].second);
        EXPECT_TRUE(flushed) << "face report " << reported << " came before its thread flushed";
    }
    EXPECT_EQ(reported, 2) << "one report a face";
}

TEST_F(SaverMonitors, ACursorMovedByTheDisplayChangeDoesNotEndTheSaver)
{
    SetCursorPos(400, 300);
    SetFakeDisplay(oneVirtual, oneMonitor, 0);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    // A monitor went away under the cursor: the system put it elsewhere.
    SetCursorPos(100, 100);
    ChangeDisplays(window, twoVirtual, twoMonitors);
    SendMessageA(window, WM_MOUSEMOVE, 0, 0);
    EXPECT_FALSE(TornDown());
    SetCursorPos(112, 100);
    SendMessageA(window, WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(TornDown()) << "the movement rule goes on from the new position";
}

TEST_F(SaverMonitors, ThePreviewKeepsItsOneClockOnADisplayChange)
{
    SetFakeDisplay(twoVirtual, twoMonitors, 0);
    ASSERT_NE(OpenSaver(RunModePreview, 152, 112), nullptr);
    ClockPlace place = {};
    const ClockBuffers *clock = SaverClock(0, &place);
    ASSERT_NE(clock, nullptr);
    HBITMAP frame = clock->frameBitmap;
    EXPECT_EQ(clock->width, 912);
    EXPECT_EQ(SaverClock(1, NULL), nullptr);
    ChangeDisplays(window, oneVirtual, oneMonitor);
    EXPECT_EQ(SaverClock(0, NULL)->frameBitmap, frame) << "the same buffers";
    EXPECT_EQ(SaverClock(1, NULL), nullptr);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 152);
    EXPECT_EQ(client.bottom, 112);
    EXPECT_FALSE(TornDown());
}

// The time the saver reads in the change tests, set by the test before each tick.
SYSTEMTIME changeNow;

void ReadChangeTime(SYSTEMTIME *time)
{
    *time = changeNow;
}

SYSTEMTIME On18December(int hour, int minute, int second)
{
    SYSTEMTIME time = ClockTime(hour, minute, second);
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 18;
    return time;
}

// Whether each channel of `colour` lies between those of `a` and `b`, give or take `slack`.
bool ColourBetween(COLORREF colour, COLORREF a, COLORREF b, int slack)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int c = (int)((colour >> shift) & 0xFF);
        int x = (int)((a >> shift) & 0xFF);
        int y = (int)((b >> shift) & 0xFF);
        int low = x < y ? x : y;
        int high = x < y ? y : x;
        if (c < low - slack || c > high + slack)
            return false;
    }
    return true;
}

// A folder of three middle pictures of one colour each, the first the chosen one; the
// picture changes every minute. The time is the test's.
class SaverChanges : public SaverWindow {
protected:
    void SetUp() override
    {
        SaverWindow::SetUp();
        folder = MakePictureFolder(L"tickabee-window-changes");
        const struct {
            const wchar_t *name;
            ARGB colour;
        } pictures[] = {{L"a.png", 0xFFFF0000}, {L"b.png", 0xFF00C000}, {L"c.png", 0xFF0000FF}};
        for (const auto &p : pictures)
            ASSERT_TRUE(SaveSolidPicture(folder + L"\\Image\\" + p.name, 240, 240, p.colour, L"image/png"));
        saved = host.settings;
        savedTypeface = host.typeface;
        // The date is text: drawn in the clock's typeface, as the saver loads it at start-up.
        host.typeface = *TestTypeface();
        StringCchCopyW(host.settings.installFolder, ARRAYSIZE(host.settings.installFolder), folder.c_str());
        host.settings.userFolder[0] = L'\0';
        StringCchCopyW(host.settings.fileDial, ARRAYSIZE(host.settings.fileDial), L"a.png");
        StringCchCopyW(host.settings.fileBack, ARRAYSIZE(host.settings.fileBack), L"none.bmp");
        host.settings.text[0] = L'\0';
        host.settings.changeEvery = 1;
        SetTimeReader(ReadChangeTime);
        // Every test starts without a saved place: the first run starts with the chosen picture.
        DeleteUserSettings();
    }
    void TearDown() override
    {
        ReleasePictureCycle(&expected);
        DeleteUserSettings();
        SaverWindow::TearDown();
        host.settings = saved;
        host.typeface = savedTypeface;
        RemovePictureFolder(folder);
    }

    // One tick at `time`, as the timer gives it: the window paints, and the face jobs it
    // started meanwhile get time to draw (a second goes by between two ticks).
    // Without `settle`, only the tick's own paint: nothing else (a fade's timer) runs meanwhile.
    void TickAt(const SYSTEMTIME &time, BOOL settle = TRUE)
    {
        changeNow = time;
        SendMessageA(window, WM_TIMER, 1, 0);
        UpdateWindow(window);
        if (!settle)
            return;
        WaitForFaceJobs(10000);
        PumpMessages(20);
    }

    // The colour the window shows inside the middle picture, below and right of the pivot
    // (where no hand passes between 40 and 60 seconds), and the frame's colour there.
    COLORREF PicturePixel()
    {
        const ClockBuffers &clock = Buffers();
        HDC windowDC = GetDC(window);
        COLORREF shown = GetPixel(windowDC, clock.width / 2 + 60, clock.height / 2 + 60);
        ReleaseDC(window, windowDC);
        EXPECT_EQ(GetPixel(clock.frameDC, clock.width / 2 + 60, clock.height / 2 + 60), shown);
        return shown;
    }

    // The order a run started at `start` shows, from the place saved now (read before the
    // saver starts and saves its own).
    void ExpectRunFrom(const SYSTEMTIME &start)
    {
        ReleasePictureCycle(&expected);
        ReadPictureCycle(&host.settings, &expected);
        LoadCycleFailures(&expected);
        static SlideshowPlace place;
        LoadSlideshowPlace(&place);
        StartPictureCycle(&expected, &place, &host.settings, &start);
    }

    // The picture clock 0 shows at `time` in that run, by the order's own arithmetic, and its colour.
    int ExpectedIndex(const SYSTEMTIME &time) { return CyclePictureAt(&expected, &time, 1, 0); }
    COLORREF ExpectedPicture(const SYSTEMTIME &time)
    {
        int index = ExpectedIndex(time);
        return index >= 0 ? pictureColours[index] : RGB(255, 255, 255);
    }

    // Opens the saver full screen at `start`, the run it shows expected from the saved place.
    HWND OpenSaverAt(const SYSTEMTIME &start)
    {
        changeNow = start;
        ExpectRunFrom(start);
        return OpenSaver(RunModeSaver);
    }

    const COLORREF pictureColours[3] = {RGB(255, 0, 0), RGB(0, 192, 0), RGB(0, 0, 255)};
    PictureCycle expected = {};

    std::wstring folder;
    Settings saved;
    ClockTypeface savedTypeface;
};

// Across a change every second is painted, the old picture until the change, the new one
// from its first second, never black; the new face is drawn ahead and held only then.
TEST_F(SaverChanges, TheNewPictureShowsAtTheChangeAndEverySecondAroundItIsPainted)
{
    ASSERT_NE(OpenSaverAt(On18December(10, 0, 30)), nullptr);
    const ClockBuffers &clock = Buffers();
    ClockGeometry g = ComputeClockGeometry(clock.width, clock.height);
    EXPECT_EQ(ExpectedIndex(On18December(10, 0, 59)), 0) << "the run starts with the chosen picture";
    COLORREF before = ExpectedPicture(On18December(10, 0, 59));
    COLORREF after = ExpectedPicture(On18December(10, 1, 0));
    ASSERT_NE(before, after);
    EXPECT_EQ(PicturePixel(), before);
    EXPECT_EQ(SaverFacesAhead(), 0) << "no face is held long before the change";
    HDC windowDC = GetDC(window);
    for (int s = 31; s <= 60 + 10; ++s) {
        SYSTEMTIME now = On18December(10, s / 60, s % 60);
        SCOPED_TRACE("10:0" + std::to_string(s / 60) + ":" + std::to_string(s % 60));
        // What the tick's own paint shows, before the messages flow (a tick of the window's own
        // timer among them would end the fade of the change's second).
        changeNow = now;
        SendMessageA(window, WM_TIMER, 1, 0);
        UpdateWindow(window);
        COLORREF picture = PicturePixel();
        BOOL fading = SaverFading();
        TickAt(now);
        // This second's second hand is painted: a point of it 80 pixels out from its pivot.
        double angle = SecondAngle(now.wSecond);
        int x = g.centerX - handsOffset + (int)(80 * sin(angle));
        int y = g.centerY - handsOffset - (int)(80 * cos(angle));
        EXPECT_TRUE(IsRingBlue(GetPixel(windowDC, x, y))) << "second hand missing at " << x << "," << y;
        if (s == 60) {
            // The change's own second: the new picture's first step of its fade over the old.
            EXPECT_TRUE(fading);
            EXPECT_TRUE(ColourBetween(picture, before, after, 0)) << std::hex << picture;
            EXPECT_NE(picture, before);
            EXPECT_NE(picture, after);
        } else {
            EXPECT_EQ(picture, s < 60 ? before : after);
            EXPECT_EQ(PicturePixel(), picture);
            EXPECT_FALSE(fading) << "the fade outlasted its second";
        }
        EXPECT_NE(picture, RGB(0, 0, 0)) << "a black frame";
        POINT ring = RingPoint(clock.width, clock.height);
        EXPECT_TRUE(IsRingBlue(GetPixel(windowDC, ring.x, ring.y)));
        // The face of the change is drawn ahead in its last 20 seconds, and let go at it.
        EXPECT_EQ(SaverFacesAhead(), s >= 40 && s < 60 ? 1 : 0);
    }
    ReleaseDC(window, windowDC);
    EXPECT_FALSE(TornDown());
}

LONG facesDrawn;
LONG facesFinished;

void CountFace(int)
{
    InterlockedIncrement(&facesDrawn);
}

void CountFinishedFace(int)
{
    InterlockedIncrement(&facesFinished);
}

// A picture that cannot be shown, whichever way it fails.
struct BrokenPicture {
    const char *what;
    std::string bytes;
    LONG faces;      // tried in four changes
    LONG finished;   // of them, drawn
};

// A picture that cannot be shown is skipped for the next, and not tried again in the run. A
// file whose first bytes show it is no picture costs no face at all: the first face, one ahead
// of each of the four changes. One whose header is a picture's but whose pixels cannot be
// decoded is found out by the face job that tries it: one try more, no face drawn for it (the
// face was drawn ahead of its change), and the clock's face drawn with the next picture.
TEST_F(SaverChanges, APictureThatCannotBeShownIsSkippedAndNotTriedAgain)
{
    const char pngHeader[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0\0\0\0\0";
    const BrokenPicture brokenPictures[] = {
        {"words, no picture's header", "not a picture", 5, 5},
        {"a PNG's header, then no pixels", std::string(pngHeader, sizeof(pngHeader) - 1) + std::string(64, '\x55'), 6,
         5},
    };
    int brokenBefore = -1;
    for (const BrokenPicture &b : brokenPictures) {
        SCOPED_TRACE(b.what);
        // Each case a first run: no place saved by the case before.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Morvell\\Tickabee\\Slideshow");
        // The run starts with the chosen picture; break whichever picture comes second.
        SYSTEMTIME first = On18December(12, 0, 30);
        ExpectRunFrom(first);
        ASSERT_EQ(ExpectedIndex(first), 0);
        int broken = ExpectedIndex(On18December(12, 1, 0));
        ASSERT_NE(broken, 0);
        // The same file each case, so that no case meets the one the case before broke.
        if (brokenBefore >= 0)
            ASSERT_EQ(broken, brokenBefore);
        brokenBefore = broken;
        const wchar_t *names[] = {L"a.png", L"b.png", L"c.png"};
        HANDLE file = CreateFileW((folder + L"\\Image\\" + names[broken]).c_str(), GENERIC_WRITE, 0, NULL,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, b.bytes.data(), (DWORD)b.bytes.size(), &written, NULL);
        CloseHandle(file);
        changeNow = first;
        facesDrawn = 0;
        facesFinished = 0;
        SetFaceJobHook(CountFace);
        SetFaceDrawnHook(CountFinishedFace);
        ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
        for (int s = 31; s <= 60 * 4; ++s) {
            SYSTEMTIME now = On18December(12, s / 60, s % 60);
            TickAt(now);
            COLORREF picture = PicturePixel();
            EXPECT_NE(picture, RGB(255, 255, 255)) << "a face without its picture at 12:0" << s / 60 << ":" << s % 60;
            EXPECT_NE(picture, pictureColours[broken]);
        }
        SetFaceJobHook(NULL);
        SetFaceDrawnHook(NULL);
        EXPECT_EQ(facesDrawn, b.faces);
        EXPECT_EQ(facesFinished, b.finished);
        EXPECT_FALSE(TornDown());
    }
}

LONG facesTriedByClock[MaxMonitors];
LONG facesDrawnByClock[MaxMonitors];

void CountClockFace(int clockIndex)
{
    if (clockIndex >= 0 && clockIndex < MaxMonitors)
        InterlockedIncrement(&facesTriedByClock[clockIndex]);
}

void CountClockFaceDrawn(int clockIndex)
{
    if (clockIndex >= 0 && clockIndex < MaxMonitors)
        InterlockedIncrement(&facesDrawnByClock[clockIndex]);
}

// Writes a picture whose header is a PNG's and whose pixels cannot be decoded.
void WriteUndecodablePicture(const std::wstring &path)
{
    const char pngHeader[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0\0\0\0\0";
    std::string bytes = std::string(pngHeader, sizeof(pngHeader) - 1) + std::string(64, '\x55');
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
    CloseHandle(file);
}

// The colour inside clock `index`'s middle picture (below and right of its pivot), as its frame holds it.
COLORREF ClockPicturePixel(int index)
{
    ClockPlace place;
    const ClockBuffers *clock = SaverClock(index, &place);
    if (clock == NULL || clock->frameDC == NULL)
        return CLR_INVALID;
    int offset = clock->height * 60 / 768;
    return GetPixel(clock->frameDC, clock->margin + clock->width / 2 + offset,
                    clock->margin + clock->height / 2 + offset);
}

// On three monitors, a picture whose pixels cannot be decoded costs its own clock one face
// more, never the other clocks': the clock alone takes the next picture no clock shows, the
// others keep their faces. Both when the first faces find it (its face is shown meanwhile,
// without the picture) and when the faces drawn ahead of a change do (no face drawn for it).
TEST_F(SaverChanges, OnThreeMonitorsOnlyTheClockWhosePictureFailedIsDrawnAgain)
{
    SetDisplayReader(ReadFakeDisplay);
    SetFakeDisplay(threeVirtual, threeMonitors, 0);
    const struct {
        const wchar_t *name;
        ARGB colour;
    } more[] = {{L"d.png", 0xFFFFC000}, {L"e.png", 0xFF00C0C0}, {L"f.png", 0xFFC000C0}, {L"g.png", 0xFF808000}};
    for (const auto &p : more)
        ASSERT_TRUE(SaveSolidPicture(folder + L"\\Image\\" + p.name, 240, 240, p.colour, L"image/png"));
    SYSTEMTIME first = On18December(12, 0, 30);
    ExpectRunFrom(first);
    // Broken: what clock 1 shows first, and what clock 2 shows after the change.
    int firstBroken = CyclePictureAt(&expected, &first, 1, 1);
    ASSERT_GE(firstBroken, 0);
    expected.failed[firstBroken] = 1;
    SYSTEMTIME change = On18December(12, 1, 0);
    int secondBroken = CyclePictureAt(&expected, &change, 1, 2);
    ASSERT_GE(secondBroken, 0);
    ASSERT_NE(secondBroken, firstBroken);
    WriteUndecodablePicture(folder + L"\\Image\\" + CyclePictureName(&expected, firstBroken));
    WriteUndecodablePicture(folder + L"\\Image\\" + CyclePictureName(&expected, secondBroken));

    for (int i = 0; i < MaxMonitors; ++i) {
        facesTriedByClock[i] = 0;
        facesDrawnByClock[i] = 0;
    }
    SetFaceJobHook(CountClockFace);
    SetFaceDrawnHook(CountClockFaceDrawn);
    changeNow = first;
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    // The first faces, then clock 1's again before the faces of the change are drawn ahead.
    for (int s = 31; s < 40; ++s)
        TickAt(On18December(12, 0, s));
    const LONG firstFaces[3] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(InterlockedCompareExchange(&facesTriedByClock[i], 0, 0), firstFaces[i]) << "clock " << i;
        EXPECT_EQ(InterlockedCompareExchange(&facesDrawnByClock[i], 0, 0), firstFaces[i]) << "clock " << i;
    }
    COLORREF shown[3];
    for (int i = 0; i < 3; ++i) {
        shown[i] = ClockPicturePixel(i);
        EXPECT_NE(shown[i], RGB(255, 255, 255)) << "clock " << i << " shows a face without its picture";
    }
    EXPECT_NE(shown[1], shown[0]);
    EXPECT_NE(shown[1], shown[2]);

    // The change: three faces drawn ahead, then clock 2's again; in by the change's first seconds.
    for (int s = 40; s <= 65; ++s)
        TickAt(On18December(12, s / 60, s % 60));
    SetFaceJobHook(NULL);
    SetFaceDrawnHook(NULL);
    const LONG changeTries[3] = {2, 3, 3};
    const LONG changeFaces[3] = {2, 3, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(InterlockedCompareExchange(&facesTriedByClock[i], 0, 0), changeTries[i]) << "clock " << i;
        EXPECT_EQ(InterlockedCompareExchange(&facesDrawnByClock[i], 0, 0), changeFaces[i]) << "clock " << i;
    }
    for (int i = 0; i < 3; ++i) {
        shown[i] = ClockPicturePixel(i);
        EXPECT_NE(shown[i], RGB(255, 255, 255)) << "clock " << i << " shows a face without its picture after the change";
    }
    EXPECT_NE(shown[2], shown[0]);
    EXPECT_NE(shown[2], shown[1]);
    EXPECT_FALSE(TornDown());
    SetDisplayReader(NULL);
}

// A picture that failed is remembered for the user: the next run never decodes it (no face
// drawn for it), until its file is replaced by a good picture, which is then shown.
TEST_F(SaverChanges, APictureThatFailedIsNotTriedNextRunUntilItsFileIsReplaced)
{
    // The first run: the picture of its first change cannot be decoded.
    SYSTEMTIME first = On18December(12, 0, 30);
    ExpectRunFrom(first);
    int broken = ExpectedIndex(On18December(12, 1, 0));
    ASSERT_GT(broken, 0);
    const std::wstring brokenName = CyclePictureName(&expected, broken);
    const std::wstring brokenPath = folder + L"\\Image\\" + brokenName;
    WriteUndecodablePicture(brokenPath);
    facesDrawn = 0;
    SetFaceJobHook(CountFace);
    ASSERT_NE(OpenSaverAt(first), nullptr);
    for (int s = 31; s <= 65; ++s)
        TickAt(On18December(12, s / 60, s % 60));
    EXPECT_EQ(InterlockedCompareExchange(&facesDrawn, 0, 0), 3) << "the first face, the change's, and it again";
    CloseSaver();
    FailedPictures *failures = new FailedPictures;
    LoadFailedPictures(failures);
    ASSERT_EQ(failures->count, 1);
    EXPECT_EQ(failures->pictures[0].key, PictureNameKey(brokenName.c_str()));

    // The next run: where it would show that picture if nothing were remembered.
    SYSTEMTIME second = On18December(13, 0, 30);
    PictureCycle unremembered = {};
    ReadPictureCycle(&host.settings, &unremembered);
    static SlideshowPlace place;
    LoadSlideshowPlace(&place);
    StartPictureCycle(&unremembered, &place, &host.settings, &second);
    int slot = -1;
    for (int m = 0; m < 6 && slot < 0; ++m) {
        SYSTEMTIME at = On18December(13, m, 30);
        if (CyclePictureAt(&unremembered, &at, 1, 0) == broken)
            slot = m;
    }
    ReleasePictureCycle(&unremembered);
    ASSERT_GE(slot, 0) << "the run would not come to the broken picture";
    facesDrawn = 0;
    ASSERT_NE(OpenSaverAt(second), nullptr);
    EXPECT_EQ(expected.failed[broken], PictureFailedBefore);
    for (int s = 31; s <= (slot + 1) * 60 + 5; ++s) {
        TickAt(On18December(13, s / 60, s % 60));
        EXPECT_NE(PicturePixel(), RGB(255, 255, 255))
            << "a face without its picture at 13:0" << s / 60 << ":" << s % 60;
    }
    EXPECT_EQ(InterlockedCompareExchange(&facesDrawn, 0, 0), 1 + slot + 1) << "a face drawn for the failed picture";
    CloseSaver();
    SetFaceJobHook(NULL);

    // Replaced by a good picture: it is tried again, shown, and no longer remembered.
    ASSERT_TRUE(SaveSolidPicture(brokenPath, 240, 240, 0xFF808080, L"image/png"));
    SYSTEMTIME third = On18December(14, 0, 30);
    ASSERT_NE(OpenSaverAt(third), nullptr);
    EXPECT_EQ(expected.failed[broken], PictureNotFailed);
    slot = -1;
    for (int m = 0; m < 6 && slot < 0; ++m) {
        if (ExpectedIndex(On18December(14, m, 30)) == broken)
            slot = m;
    }
    ASSERT_GE(slot, 0) << "the run does not come to the replaced picture";
    for (int s = 31; s <= slot * 60 + 45; ++s)
        TickAt(On18December(14, s / 60, s % 60));
    EXPECT_EQ(PicturePixel(), RGB(128, 128, 128)) << "the replaced picture is not shown";
    CloseSaver();
    LoadFailedPictures(failures);
    EXPECT_EQ(failures->count, 0);
    delete failures;
}

// The place is kept across runs: a run goes on with the pictures the last one did not show
// yet, then with a new round; a picture chosen since the last run comes first.
TEST_F(SaverChanges, ARunGoesOnWhereTheLastLeftOffAndAPictureChosenSinceComesFirst)
{
    std::set<int> shown;
    ASSERT_NE(OpenSaverAt(On18December(9, 0, 30)), nullptr);
    EXPECT_EQ(PicturePixel(), pictureColours[0]) << "the first run starts with the chosen picture";
    shown.insert(0);
    for (int s = 31; s <= 65; ++s)
        TickAt(On18December(9, s / 60, s % 60));
    int second = ExpectedIndex(On18December(9, 1, 5));
    EXPECT_EQ(PicturePixel(), pictureColours[second]);
    shown.insert(second);
    ASSERT_EQ(shown.size(), 2u);
    CloseSaver();

    // An hour later the run goes on with the one picture not shown yet in that round.
    ASSERT_NE(OpenSaverAt(On18December(10, 0, 30)), nullptr);
    int third = ExpectedIndex(On18December(10, 0, 30));
    EXPECT_EQ(shown.count(third), 0u) << "picture " << third << " was shown in this round already";
    EXPECT_EQ(PicturePixel(), pictureColours[third]);
    CloseSaver();
    SlideshowPlace *place = new SlideshowPlace;
    LoadSlideshowPlace(place);
    // The round is complete: the place is at the start of the next.
    EXPECT_EQ(place->round, expected.round + 1);
    EXPECT_EQ(place->shownCount, 0);
    EXPECT_STREQ(place->chosen, L"a.png");

    // The next run begins the next round; a round holds every picture once.
    ASSERT_NE(OpenSaverAt(On18December(11, 0, 30)), nullptr);
    std::set<COLORREF> round;
    round.insert(PicturePixel());
    for (int s = 31; s <= 60 * 2 + 5; ++s) {
        TickAt(On18December(11, s / 60, s % 60));
        if (s == 65 || s == 125)
            round.insert(PicturePixel());
    }
    EXPECT_EQ(round.size(), 3u) << "three changes of a round of three show each picture once";
    CloseSaver();

    // A picture chosen in the dialog since then leads the next run.
    StringCchCopyW(host.settings.fileDial, ARRAYSIZE(host.settings.fileDial), L"c.png");
    ASSERT_NE(OpenSaverAt(On18December(12, 0, 30)), nullptr);
    EXPECT_EQ(PicturePixel(), pictureColours[2]);
    CloseSaver();
    LoadSlideshowPlace(place);
    EXPECT_STREQ(place->chosen, L"c.png");
    EXPECT_EQ(place->shownCount, 1);
    delete place;
}

// With the date shown, the face is drawn again at midnight (ahead, as a change), and after a
// time change to another day.
TEST_F(SaverChanges, WithTheDateTheFaceIsDrawnAgainAtMidnightAndAfterATimeChange)
{
    host.settings.changeEvery = 0;
    host.settings.showDate = DateShown;
    changeNow = On18December(23, 59, 50);
    ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
    const ClockBuffers &clock = Buffers();
    HDC oldFace = clock.faceDC;
    // The date's band, between the middle picture and the 6.
    ClockGeometry g = ComputeClockGeometry(clock.width, clock.height);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    auto bandPixels = [&]() {
        std::vector<COLORREF> pixels;
        for (int y = g.centerY + 5 * g.unit; y < g.centerY + r.numeralRadius; y += 1)
            for (int x = g.centerX - r.numeralRadius / 2; x < g.centerX + r.numeralRadius / 2; x += 2)
                pixels.push_back(GetPixel(Buffers().faceDC, x, y));
        return pixels;
    };
    std::vector<COLORREF> friday = bandPixels();
    TickAt(On18December(23, 59, 55));
    EXPECT_EQ(SaverFacesAhead(), 1);
    SYSTEMTIME midnight = On18December(0, 0, 0);
    midnight.wDay = 19;
    TickAt(midnight);
    EXPECT_EQ(SaverFacesAhead(), 0);
    EXPECT_NE(Buffers().faceDC, oldFace) << "the face drawn ahead is the one shown";
    std::vector<COLORREF> saturday = bandPixels();
    EXPECT_NE(friday, saturday) << "the date did not change at midnight";
    // Set back to Friday by hand: the face follows at once, with no wait for a tick.
    changeNow = On18December(12, 0, 0);
    SendMessageA(window, WM_TIMECHANGE, 0, 0);
    WaitForFaceJobs(10000);
    PumpMessages(20);
    EXPECT_EQ(bandPixels(), friday);
    // The preview shows the date too, and never changes the picture.
    host.settings.changeEvery = 1;
    ASSERT_NE(OpenSaver(RunModePreview), nullptr);
    changeNow = On18December(12, 0, 59);
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_EQ(SaverFacesAhead(), 0) << "the preview keeps the chosen picture";
}

// A frame's pixels, read through a 32-bit surface of its own.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

FrameImage ReadFramePixels(HDC dc, int width, int height)
{
    FrameImage frame;
    Surface surface;
    if (!MakeSurface(&surface, width, height, RGB(0, 0, 0)))
        return frame;
    BitBlt(surface.dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(surface.bits, surface.bits + (size_t)width * height);
    FreeSurface(&surface);
    return frame;
}

// A copy of a clock's face as it is now, the old side of a fade that blends into the face itself.
struct KeptFace {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

KeptFace KeepFace(const ClockBuffers &clock)
{
    KeptFace kept;
    kept.dc = CreateCompatibleDC(clock.faceDC);
    kept.bitmap = CreateCompatibleBitmap(clock.faceDC, clock.width, clock.height);
    kept.previous = SelectObject(kept.dc, kept.bitmap);
    BitBlt(kept.dc, 0, 0, clock.width, clock.height, clock.faceDC, 0, 0, SRCCOPY);
    return kept;
}

void ReleaseKeptFace(KeptFace *kept)
{
    SelectObject(kept->dc, kept->previous);
    DeleteObject(kept->bitmap);
    DeleteDC(kept->dc);
}

// The frame the window draws at `time` over `faceDC` (its clock's size, no margin): the same
// look's hands, drawn whole into a bitmap of the frame's format.
FrameImage ReferenceFrame(HDC faceDC, const ClockBuffers &clock, const SYSTEMTIME &time)
{
    HDC dc = CreateCompatibleDC(clock.frameDC);
    HBITMAP bitmap = CreateCompatibleBitmap(clock.frameDC, clock.width, clock.height);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ClockLook look;
    ClockLookFromSettings(&host.settings, &host.typeface, &look);
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = &look;
    inputs.homePageOverlay = TRUE;
    POINT home = {0, 0};
    DrawClockFrameAt(faceDC, dc, clock.width, clock.height, 0, home, &inputs, &time);
    FrameImage frame = ReadFramePixels(dc, clock.width, clock.height);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return frame;
}

// How a frame of the fade lies against the old and the new frame: the pixels outside both
// (beyond `slack`), those strictly between, and those equal to the new frame.
struct FadeComparison {
    long long outside = 0;
    long long between = 0;
    long long asNew = 0;
};

FadeComparison CompareFadeFrame(const FrameImage &frame, const FrameImage &oldFrame, const FrameImage &newFrame,
                                int slack)
{
    FadeComparison result;
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        COLORREF c = frame.pixels[i] & 0xFFFFFF;
        COLORREF a = oldFrame.pixels[i] & 0xFFFFFF;
        COLORREF b = newFrame.pixels[i] & 0xFFFFFF;
        if (!ColourBetween(c, a, b, slack))
            ++result.outside;
        else if (c != a && c != b)
            ++result.between;
        if (c == b)
            ++result.asNew;
    }
    return result;
}

// Across a change the new frame fades in over the old one in the fade's steps: each frame of
// the fade lies between the old and the new frame of its second, pixel by pixel, nearer the
// new one at each step, with this second's hands; the last is the new frame exactly, and the
// next tick paints its second as ever.
TEST_F(SaverChanges, TheNewFrameFadesInOverTheOldOneAndEndsExactlyOnIt)
{
    ASSERT_NE(OpenSaverAt(On18December(10, 0, 30)), nullptr);
    for (int s = 31; s < 60; ++s)
        TickAt(On18December(10, 0, s));
    ASSERT_EQ(SaverFacesAhead(), 1);
    const ClockBuffers &clock = Buffers();
    ASSERT_EQ(clock.margin, 0);
    // The old face, kept aside: the fade blends into its own buffer.
    KeptFace oldFace = KeepFace(clock);

    SYSTEMTIME change = On18December(10, 1, 0);
    TickAt(change, FALSE);
    EXPECT_TRUE(SaverFading());
    EXPECT_EQ(SaverFadeStep(), 1);
    FrameImage oldFrame = ReferenceFrame(oldFace.dc, clock, change);
    FrameImage newFrame = ReferenceFrame(clock.faceDC, clock, change);
    ASSERT_EQ(oldFrame.pixels.size(), (size_t)clock.width * clock.height);
    ASSERT_EQ(newFrame.pixels.size(), oldFrame.pixels.size());
    ASSERT_NE(oldFrame.pixels, newFrame.pixels);
    POINT picture = {clock.width / 2 + 60, clock.height / 2 + 60};
    size_t pictureIndex = (size_t)picture.y * clock.width + picture.x;
    COLORREF after = ExpectedPicture(change);
    // How far the middle picture's colour is from the new picture's, over the three channels.
    auto distance = [&](DWORD pixel) {
        return abs((int)((pixel >> 16) & 0xFF) - (int)GetRValue(after))
            + abs((int)((pixel >> 8) & 0xFF) - (int)GetGValue(after)) + abs((int)(pixel & 0xFF) - (int)GetBValue(after));
    };
    int lastDistance = distance(oldFrame.pixels[pictureIndex]);
    ASSERT_GT(lastDistance, 0);
    long long lastAsNew = -1;
    HDC windowDC = GetDC(window);
    for (int step = 1; step <= FadeSteps; ++step) {
        SCOPED_TRACE("the fade's paint " + std::to_string(step));
        if (step > 1) {
            EXPECT_EQ(SendMessageA(window, WM_TIMER, FadeTimerId, 0), 0);
            UpdateWindow(window);
        }
        FrameImage frame = ReadFramePixels(clock.frameDC, clock.width, clock.height);
        FrameImage shown = ReadFramePixels(windowDC, clock.width, clock.height);
        EXPECT_TRUE(frame.pixels == shown.pixels) << "the window does not show the frame";
        FadeComparison c = CompareFadeFrame(frame, oldFrame, newFrame, 0);
        EXPECT_EQ(c.outside, 0) << "pixels outside the old and the new frame";
        if (step < FadeSteps) {
            EXPECT_TRUE(SaverFading());
            EXPECT_GT(c.between, 1000) << "no fade between the two";
            EXPECT_LT(c.asNew, (long long)frame.pixels.size()) << "the new frame too soon";
        } else {
            EXPECT_FALSE(SaverFading()) << "the fade did not end at its last step";
            EXPECT_EQ(SaverFadeStep(), 0);
            EXPECT_TRUE(frame.pixels == newFrame.pixels) << "the fade did not end on the new frame";
        }
        EXPECT_GE(c.asNew, lastAsNew);
        lastAsNew = c.asNew;
        int d = distance(frame.pixels[pictureIndex]);
        EXPECT_LT(d, lastDistance) << "the picture did not move towards the new one";
        lastDistance = d;
    }
    // A stray step after the end draws nothing new: the id ticks again, at the same second.
    FrameImage ended = ReadFramePixels(clock.frameDC, clock.width, clock.height);
    SendMessageA(window, WM_TIMER, FadeTimerId, 0);
    UpdateWindow(window);
    EXPECT_TRUE(ReadFramePixels(clock.frameDC, clock.width, clock.height).pixels == ended.pixels);
    // The next second as ever, with its own hands.
    SYSTEMTIME next = On18December(10, 1, 1);
    TickAt(next);
    EXPECT_TRUE(ReadFramePixels(clock.frameDC, clock.width, clock.height).pixels
                == ReferenceFrame(clock.faceDC, clock, next).pixels);
    ReleaseDC(window, windowDC);
    ReleaseKeptFace(&oldFace);
    EXPECT_FALSE(TornDown());
}

// The photo style full screen: the picture is shown over the whole monitor (a small one whole
// over its blurred, darkened copy: the corners show the copy), and at a change the new photo
// fades in over the old one, every paint between the two frames, the last the new frame.
TEST_F(SaverChanges, InThePhotoStyleTheNewPhotoFillsTheScreenAndFadesIn)
{
    host.settings.style = StylePhoto;
    ASSERT_NE(OpenSaverAt(On18December(10, 0, 30)), nullptr);
    for (int s = 31; s < 60; ++s)
        TickAt(On18December(10, 0, s));
    const ClockBuffers &clock = Buffers();
    ASSERT_EQ(clock.margin, 0);
    // The blurred copy of a one-colour picture is that colour, darkened by half.
    auto shaded = [](COLORREF c) {
        return RGB(GetRValue(c) * 127 / 255, GetGValue(c) * 127 / 255, GetBValue(c) * 127 / 255);
    };
    auto alike = [](COLORREF a, COLORREF b) {
        return abs((int)GetRValue(a) - (int)GetRValue(b)) <= 3 && abs((int)GetGValue(a) - (int)GetGValue(b)) <= 3
            && abs((int)GetBValue(a) - (int)GetBValue(b)) <= 3;
    };
    COLORREF before = ExpectedPicture(On18December(10, 0, 59));
    COLORREF corner = GetPixel(clock.frameDC, 4, clock.height - 5);
    EXPECT_TRUE(alike(corner, shaded(before))) << std::hex << corner;
    KeptFace oldFace = KeepFace(clock);

    SYSTEMTIME change = On18December(10, 1, 0);
    TickAt(change, FALSE);
    EXPECT_TRUE(SaverFading());
    FrameImage oldFrame = ReferenceFrame(oldFace.dc, clock, change);
    FrameImage newFrame = ReferenceFrame(clock.faceDC, clock, change);
    ASSERT_NE(oldFrame.pixels, newFrame.pixels);
    for (int step = 1; step <= FadeSteps; ++step) {
        SCOPED_TRACE("the fade's paint " + std::to_string(step));
        if (step > 1) {
            SendMessageA(window, WM_TIMER, FadeTimerId, 0);
            UpdateWindow(window);
        }
        FrameImage frame = ReadFramePixels(clock.frameDC, clock.width, clock.height);
        FadeComparison c = CompareFadeFrame(frame, oldFrame, newFrame, 0);
        EXPECT_EQ(c.outside, 0) << "pixels outside the old and the new frame";
        if (step < FadeSteps)
            EXPECT_GT(c.between, 1000) << "no fade between the two";
        else
            EXPECT_TRUE(frame.pixels == newFrame.pixels) << "the fade did not end on the new frame";
    }
    COLORREF after = ExpectedPicture(change);
    ASSERT_NE(after, before);
    corner = GetPixel(clock.frameDC, clock.width - 5, 4);
    EXPECT_TRUE(alike(corner, shaded(after))) << std::hex << corner;
    ReleaseKeptFace(&oldFace);
    EXPECT_FALSE(TornDown());
}

// A fade still running at the next tick ends there, on that second's new frame; with the tick
// stopped, the fade's own timer takes it to its end within about a second.
TEST_F(SaverChanges, AFadeEndsAtTheNextTickOrByItsOwnTimer)
{
    for (bool tickEnds : {true, false}) {
        SCOPED_TRACE(tickEnds ? "ended by the tick" : "ended by its timer");
        changeNow = On18December(10, 0, 45);
        ASSERT_NE(OpenSaver(RunModeSaver), nullptr);
        for (int s = 46; s < 60; ++s)
            TickAt(On18December(10, 0, s));
        if (!tickEnds)
            KillTimer(window, 1);
        changeNow = On18December(10, 1, 0);
        SendMessageA(window, WM_TIMER, 1, 0);
        UpdateWindow(window);
        ASSERT_TRUE(SaverFading());
        const ClockBuffers &clock = Buffers();
        if (tickEnds) {
            SendMessageA(window, WM_TIMER, FadeTimerId, 0);
            UpdateWindow(window);
            EXPECT_TRUE(SaverFading());
            SYSTEMTIME next = On18December(10, 1, 1);
            TickAt(next);
            EXPECT_FALSE(SaverFading());
            EXPECT_TRUE(ReadFramePixels(clock.frameDC, clock.width, clock.height).pixels
                        == ReferenceFrame(clock.faceDC, clock, next).pixels);
        } else {
            int highest = SaverFadeStep();
            DWORD start = GetTickCount();
            while (SaverFading() && GetTickCount() - start < 5000) {
                PumpMessages(10);
                if (SaverFadeStep() > highest)
                    highest = SaverFadeStep();
            }
            EXPECT_FALSE(SaverFading());
            EXPECT_GE(highest, FadeSteps - 1) << "steps were left out";
            EXPECT_GE(GetTickCount() - start, (DWORD)((FadeSteps - 2) * FadeStepMs)) << "faster than its steps";
            UpdateWindow(window);
            EXPECT_TRUE(ReadFramePixels(clock.frameDC, clock.width, clock.height).pixels
                        == ReferenceFrame(clock.faceDC, clock, changeNow).pixels);
        }
        EXPECT_FALSE(TornDown());
    }
}

// Dimmed, and with the display off at the change, the new picture shows at once: a dimmed
// frame is dark, and with the display off nothing is painted.
TEST_F(SaverChanges, DimmedOrWithTheDisplayOffTheChangeDoesNotFade)
{
    // Dimmed: the new picture at its 40%.
    host.settings.dimAfter = 1;
    ASSERT_NE(OpenSaverAt(On18December(10, 0, 50)), nullptr);
    SetSaverRunStart(GetTickCount() - 2 * 60000u);
    for (int s = 51; s < 60; ++s)
        TickAt(On18December(10, 0, s));
    TickAt(On18December(10, 1, 0));
    EXPECT_FALSE(SaverFading());
    COLORREF after = ExpectedPicture(On18December(10, 1, 0));
    COLORREF dimmedAfter = RGB(GetRValue(after) * 102 / 255, GetGValue(after) * 102 / 255, GetBValue(after) * 102 / 255);
    EXPECT_TRUE(ColourBetween(PicturePixel(), dimmedAfter, dimmedAfter, 1)) << std::hex << PicturePixel();
    host.settings.dimAfter = 0;

    // The display off across the change: on again, the new picture at once.
    ASSERT_NE(OpenSaverAt(On18December(11, 0, 50)), nullptr);
    for (int s = 51; s < 60; ++s)
        TickAt(On18December(11, 0, s));
    EXPECT_EQ(SendDisplayState(window, 0), TRUE);
    changeNow = On18December(11, 1, 0);
    EXPECT_EQ(SendDisplayState(window, 1), TRUE);
    EXPECT_FALSE(SaverFading());
    EXPECT_EQ(PicturePixel(), ExpectedPicture(changeNow));
    EXPECT_FALSE(TornDown());
}

}  // namespace
