#include "dialogs/clock_preview.h"

#include "render/clock_screen.h"
#include "resources/resource.h"
#include "render/face_worker.h"
#include "settings/picture_cycle.h"

enum {
    ChangeDelayMs = 60,   // after the last change: a key typed after another waits for it
    TickCheckMs = 200,    // how often the time is read: a new second shows within this
    FaceJobsWaitMs = 10000
};

static struct {
    HWND dialog;
    HWND control;
    const ClockTypeface *typeface;
    RECT place;              // where the clock is in the control
    ClockScreen screen;      // the one clock, drawn for `look`
    FaceJob *job;            // drawing the face of `screen`, or NULL
    WPARAM jobNumber;        // the current job's: messages of older jobs are let go
    BOOL faceReady;          // the face of `screen` is drawn
    Settings choices;        // what the look was made of, for the date at midnight
    BOOL chosen;             // `choices` holds a record
    ClockLook look;          // what the face shows
    HDC shownDC;             // the picture the control shows: the last frame drawn
    HBITMAP shownBitmap;
    HGDIOBJ previousBitmap;
    WORD shownSecond;        // the second of the last frame, 0xFFFF: none yet
    BOOL changePending;      // the change timer runs
    BOOL fixedTime;
    SYSTEMTIME time;         // the tests' time
} preview;

// Tickabee's own typeface for the clock's text, loaded once for every dialog of the process
// (a face thread given up may still draw with it after its dialog closed).
static ClockTypeface previewTypeface;
static BOOL typefaceLoaded;

RECT FitPreviewToMonitor(int boxWidth, int boxHeight, int monitorWidth, int monitorHeight)
{
    RECT place = {0, 0, 0, 0};
    if (boxWidth <= 0 || boxHeight <= 0 || monitorWidth <= 0 || monitorHeight <= 0)
        return place;
    int width = boxWidth;
    int height = MulDiv(boxWidth, monitorHeight, monitorWidth);
    if (height > boxHeight) {
        height = boxHeight;
        width = MulDiv(boxHeight, monitorWidth, monitorHeight);
    }
    place.left = (boxWidth - width) / 2;
    place.top = (boxHeight - height) / 2;
    place.right = place.left + width;
    place.bottom = place.top + height;
    return place;
}

static SYSTEMTIME PreviewTime()
{
    SYSTEMTIME now;
    if (preview.fixedTime)
        return preview.time;
    GetLocalTime(&now);
    return now;
}

static void ReleaseShown()
{
    if (preview.shownDC != NULL) {
        SelectObject(preview.shownDC, preview.previousBitmap);
        DeleteDC(preview.shownDC);
    }
    if (preview.shownBitmap != NULL)
        DeleteObject(preview.shownBitmap);
    preview.shownDC = NULL;
    preview.shownBitmap = NULL;
}

// The picture the control shows, black until the first frame, as large as the clock's place.
static void MakeShown(HDC pattern)
{
    ReleaseShown();
    int width = preview.place.right - preview.place.left;
    int height = preview.place.bottom - preview.place.top;
    if (width <= 0 || height <= 0)
        return;
    preview.shownDC = CreateCompatibleDC(pattern);
    preview.shownBitmap = CreateCompatibleBitmap(pattern, width, height);
    if (preview.shownDC == NULL || preview.shownBitmap == NULL) {
        ReleaseShown();
        return;
    }
    preview.previousBitmap = SelectObject(preview.shownDC, preview.shownBitmap);
    RECT all = {0, 0, width, height};
    FillRect(preview.shownDC, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

// Gives up the clock being drawn: a job still drawing releases its buffers when done.
static void DropScreen()
{
    if (preview.job != NULL)
        AbandonFaceJob(preview.job, &preview.screen);
    else
        ReleaseClockScreen(&preview.screen);
    preview.job = NULL;
    preview.faceReady = FALSE;
}

// The frame of the second shown, from the face, into the picture the control shows.
static void DrawFrameNow(BOOL whole)
{
    if (!preview.faceReady || preview.shownDC == NULL || !ClockFaceDrawn(&preview.screen, 0))
        return;
    SYSTEMTIME time = PreviewTime();
    if (!whole && time.wSecond == preview.shownSecond)
        return;
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = &preview.look;
    DrawClockScreenFrames(&preview.screen, &inputs, &time);
    RECT area = {0, 0, preview.place.right - preview.place.left, preview.place.bottom - preview.place.top};
    PresentClockScreen(&preview.screen, preview.shownDC, &area);
    GdiFlush();
    preview.shownSecond = time.wSecond;
    InvalidateRect(preview.control, &preview.place, FALSE);
}

void OpenClockPreview(HWND dialog, int previewId, HMODULE typefaceModule)
{
    // One preview at a time: a second dialog's takes it over from the first.
    CloseClockPreview(preview.dialog != NULL ? preview.dialog : dialog);
    if (!typefaceLoaded)
        typefaceLoaded = LoadClockTypeface(typefaceModule, MAKEINTRESOURCEW(IDR_TYPEFACE), &previewTypeface);
    preview.dialog = dialog;
    preview.control = GetDlgItem(dialog, previewId);
    preview.typeface = &previewTypeface;
    preview.shownSecond = 0xFFFF;
    SetTimer(dialog, ClockPreviewTickTimer, TickCheckMs, NULL);
}

void CloseClockPreview(HWND dialog)
{
    // Another dialog's preview stays.
    if (preview.dialog != NULL && preview.dialog != dialog)
        return;
    if (preview.dialog != NULL) {
        KillTimer(dialog, ClockPreviewChangeTimer);
        KillTimer(dialog, ClockPreviewTickTimer);
    }
    DropScreen();
    // No face is left drawing when the program goes on to shut GDI+ down.
    WaitForFaceJobs(FaceJobsWaitMs);
    ReleaseKeptFacePictures();
    ReleaseShown();
    BOOL fixedTime = preview.fixedTime;
    SYSTEMTIME time = preview.time;
    ZeroMemory(&preview, sizeof(preview));
    preview.fixedTime = fixedTime;
    preview.time = time;
}

void ClockPreviewChoicesChanged(HWND dialog)
{
    if (preview.dialog == dialog)
        preview.changePending = SetTimer(dialog, ClockPreviewChangeTimer, ChangeDelayMs, NULL) != 0;
}

BOOL ClockPreviewChangeDue(HWND dialog, WPARAM timerId)
{
    if (timerId != ClockPreviewChangeTimer)
        return FALSE;
    KillTimer(dialog, ClockPreviewChangeTimer);
    preview.changePending = FALSE;
    return TRUE;
}

void ShowChoicesInPreview(HWND dialog, const Settings *settings, BOOL force)
{
    if (preview.dialog != dialog || preview.control == NULL)
        return;
    SYSTEMTIME time = PreviewTime();
    ClockLook look;
    ClockLookAt(settings, preview.typeface, NULL, FALSE, &time, 0, &look);
    preview.choices = *settings;
    preview.chosen = TRUE;
    if (!force && (preview.job != NULL || preview.faceReady) && memcmp(&look, &preview.look, sizeof(look)) == 0)
        return;
    preview.look = look;

    RECT client;
    GetClientRect(preview.control, &client);
    RECT place = FitPreviewToMonitor(client.right, client.bottom, GetSystemMetrics(SM_CXSCREEN),
                                     GetSystemMetrics(SM_CYSCREEN));
    HDC pattern = GetDC(dialog);
    if (force || preview.shownDC == NULL || !EqualRect(&place, &preview.place)) {
        preview.place = place;
        MakeShown(pattern);
        InvalidateRect(preview.control, NULL, FALSE);
    }
    DropScreen();
    BOOL built = BuildPreviewClock(pattern, place.right - place.left, place.bottom - place.top, &preview.screen);
    ReleaseDC(dialog, pattern);
    if (!built) {
        ReleaseClockScreen(&preview.screen);
        return;
    }
    ++preview.jobNumber;
    // The pictures are kept for the next change: a colour or a text decodes nothing again.
    preview.job = StartFaceJobKeepingPictures(dialog, ClockPreviewFaceMessage, preview.jobNumber, &preview.screen,
                                              &preview.look);
    if (preview.job == NULL) {
        // Drawn here and now (no thread could be started), or nothing to draw.
        preview.faceReady = ClockFaceDrawn(&preview.screen, 0);
        DrawFrameNow(TRUE);
    }
}

BOOL ClockPreviewOnFace(HWND dialog, WPARAM number, LPARAM clockIndex)
{
    if (preview.dialog != dialog || preview.job == NULL || number != preview.jobNumber || clockIndex != -1)
        return TRUE;
    EndFaceJob(preview.job, &preview.screen);
    preview.job = NULL;
    preview.faceReady = TRUE;
    DrawFrameNow(TRUE);
    return TRUE;
}

BOOL ClockPreviewOnTimer(HWND dialog, WPARAM timerId)
{
    if (timerId != ClockPreviewTickTimer)
        return FALSE;
    if (preview.dialog != dialog)
        return TRUE;
    // A job whose end message was lost (the dialog's queue full) is taken up here.
    if (preview.job != NULL && FaceJobEnded(preview.job))
        return ClockPreviewOnFace(dialog, preview.jobNumber, -1);
    // A new day shows a new date: its face is drawn again.
    if (preview.chosen && preview.faceReady) {
        Settings choices = preview.choices;
        ShowChoicesInPreview(dialog, &choices, FALSE);
    }
    DrawFrameNow(FALSE);
    return TRUE;
}

BOOL DrawClockPreview(const DRAWITEMSTRUCT *item)
{
    if (item->hwndItem != preview.control || preview.control == NULL)
        return FALSE;
    // Around the clock: the dialog's own colour; the clock: its last frame, black before one.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    RECT rect = item->rcItem;
    RECT parts[4] = {{rect.left, rect.top, rect.right, preview.place.top},
                     {rect.left, preview.place.bottom, rect.right, rect.bottom},
                     {rect.left, preview.place.top, preview.place.left, preview.place.bottom},
                     {preview.place.right, preview.place.top, rect.right, preview.place.bottom}};
    for (const RECT &part : parts)
        if (part.left < part.right && part.top < part.bottom)
            FillRect(item->hDC, &part, face);
    int width = preview.place.right - preview.place.left;
    int height = preview.place.bottom - preview.place.top;
    if (preview.shownDC != NULL)
        BitBlt(item->hDC, preview.place.left, preview.place.top, width, height, preview.shownDC, 0, 0, SRCCOPY);
    else
        FillRect(item->hDC, &preview.place, (HBRUSH)GetStockObject(BLACK_BRUSH));
    return TRUE;
}

BOOL ClockPreviewPlace(RECT *place)
{
    *place = preview.place;
    return preview.control != NULL;
}

BOOL ClockPreviewDrawing()
{
    if (preview.dialog == NULL)
        return FALSE;
    return preview.job != NULL || !preview.faceReady || preview.changePending;
}

void SetClockPreviewTime(const SYSTEMTIME *time)
{
    preview.fixedTime = time != NULL;
    if (time != NULL)
        preview.time = *time;
    preview.shownSecond = 0xFFFF;
}
