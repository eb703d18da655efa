#include "tools/bench_preview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "dialogs/clock_preview.h"
#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "tools/bench_timing.h"
#include "tools/dialog_driver.h"

namespace {

// At most this long for one change to reach the preview (a change that never does is reported).
const double changeLimitMs = 20000.0;
// The goal: a change shows in the preview within about a quarter of a second.
const double goalMs = 250.0;

// Pumps the messages as the modal loop does until the preview has taken the change up, drawn
// its face and its frame, and the control has painted it; the milliseconds since `start`, or
// a negative number when it did not within the limit.
double WaitForPreviewPixels(HWND dialog, double start)
{
    MSG message;
    while (ClockPreviewDrawing()) {
        if (Now() - start > changeLimitMs)
            return -1.0;
        while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        if (ClockPreviewDrawing())
            MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
    }
    // The new frame on the screen: the control's paint.
    UpdateWindow(GetDlgItem(dialog, IDC_PREVIEW));
    return Now() - start;
}

// The preview's pixels as the control draws them (its WM_DRAWITEM through the dialog
// procedure), the dialog's colour around the clock included.
std::vector<DWORD> ReadPreviewPixels(HWND dialog)
{
    RECT client;
    GetClientRect(GetDlgItem(dialog, IDC_PREVIEW), &client);
    std::vector<DWORD> pixels;
    if (client.right <= 0 || client.bottom <= 0)
        return pixels;
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC dc = CreateCompatibleDC(NULL);
    if (bitmap != NULL && dc != NULL) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        DrawPreviewThroughDialog(dialog, dc, &client);
        GdiFlush();
        const DWORD *at = (const DWORD *)bits;
        pixels.assign(at, at + (size_t)client.right * client.bottom);
        SelectObject(dc, previous);
    }
    if (dc != NULL)
        DeleteDC(dc);
    if (bitmap != NULL)
        DeleteObject(bitmap);
    return pixels;
}

size_t CountDiffering(const std::vector<DWORD> &a, const std::vector<DWORD> &b)
{
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF))
            ++count;
    return count + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// One kind of change, measured `count` times.
struct ChangeSeries {
    const char *what;
    std::vector<double> samples;
    int unchanged;   // changes after which the preview showed the same pixels as before
    int lost;        // changes the preview did not take up within the limit
};

void Record(HWND dialog, ChangeSeries *series, double start, std::vector<DWORD> *before)
{
    double took = WaitForPreviewPixels(dialog, start);
    if (took < 0.0) {
        ++series->lost;
        return;
    }
    series->samples.push_back(took);
    std::vector<DWORD> after = ReadPreviewPixels(dialog);
    if (CountDiffering(*before, after) == 0)
        ++series->unchanged;
    *before = after;
}

// The colour chooser the colour button opens: found on this thread's timer while it runs
// modally, given the next colour and confirmed; the change starts when it is confirmed.
struct ColourChoice {
    HWND dialog;
    COLORREF color;
    double confirmedAt;
    BOOL confirmed;
};
ColourChoice *colourChoice;

BOOL CALLBACK FindChooser(HWND window, LPARAM parameter)
{
    HWND *found = (HWND *)parameter;
    WCHAR className[16];
    if (GetClassNameW(window, className, ARRAYSIZE(className)) > 0 && lstrcmpW(className, L"#32770") == 0
        && GetWindow(window, GW_OWNER) == colourChoice->dialog && IsWindowVisible(window)) {
        *found = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ConfirmColour(HWND, UINT, UINT_PTR, DWORD)
{
    if (colourChoice == NULL || colourChoice->confirmed)
        return;
    HWND chooser = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindChooser, (LPARAM)&chooser);
    if (chooser == NULL)
        return;
    // The chooser's red, green and blue boxes.
    SetDlgItemInt(chooser, 706, GetRValue(colourChoice->color), FALSE);
    SetDlgItemInt(chooser, 707, GetGValue(colourChoice->color), FALSE);
    SetDlgItemInt(chooser, 708, GetBValue(colourChoice->color), FALSE);
    colourChoice->confirmed = TRUE;
    colourChoice->confirmedAt = Now();
    PostMessageW(chooser, WM_COMMAND, IDOK, 0);
}

void ChangeColour(HWND dialog, COLORREF color, ChangeSeries *series, std::vector<DWORD> *before)
{
    ColourChoice choice = {dialog, color, 0.0, FALSE};
    colourChoice = &choice;
    UINT_PTR timer = SetTimer(NULL, 0, 30, ConfirmColour);
    SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_CLICK, 0, 0);
    KillTimer(NULL, timer);
    colourChoice = NULL;
    if (!choice.confirmed) {
        ++series->lost;
        return;
    }
    Record(dialog, series, choice.confirmedAt, before);
}

// A click on item `index` of a list, as the list tells the dialog of it.
void ChooseItem(HWND dialog, int listId, int index, ChangeSeries *series, std::vector<DWORD> *before)
{
    HWND list = GetDlgItem(dialog, listId);
    double start = Now();
    SendMessageW(list, LB_SETCURSEL, (WPARAM)index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), (LPARAM)list);
    Record(dialog, series, start, before);
}

// One character typed at the end of the text box.
void TypeCharacter(HWND dialog, WCHAR character, ChangeSeries *series, std::vector<DWORD> *before)
{
    HWND edit = GetDlgItem(dialog, IDC_TEXT_EDIT);
    SetFocus(edit);
    int length = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, (WPARAM)length, (LPARAM)length);
    double start = Now();
    SendMessageW(edit, WM_CHAR, (WPARAM)character, 1);
    Record(dialog, series, start, before);
}

void PrintSeries(const ChangeSeries &series, bool *allMet)
{
    double worst = series.samples.empty() ? 0.0 : *std::max_element(series.samples.begin(), series.samples.end());
    double median = Median(series.samples);
    bool met = !series.samples.empty() && series.lost == 0 && median < goalMs;
    *allMet = *allMet && met;
    printf("%-22s median %6.1f ms, worst %6.1f ms over %zu", series.what, median, worst, series.samples.size());
    if (series.unchanged > 0)
        printf(" (%d showed no new pixels)", series.unchanged);
    if (series.lost > 0)
        printf(" (%d NOT shown within %.0f ms)", series.lost, changeLimitMs);
    printf("\n");
}

}  // namespace

int RunPreviewBench(const WCHAR *folder, int changes)
{
    HWND dialog = CreateOptionsDialog(folder);
    if (dialog == NULL) {
        fprintf(stderr, "the options dialog did not open\n");
        return 1;
    }
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    double openStart = Now();
    double firstMs = WaitForPreviewPixels(dialog, openStart);
    WaitForThumbnails(dialog, 120000);
    HWND control = GetDlgItem(dialog, IDC_PREVIEW);
    RECT client = {0, 0, 0, 0};
    GetClientRect(control, &client);
    RECT place = {0, 0, 0, 0};
    ClockPreviewPlace(&place);
    int images = (int)SendDlgItemMessageW(dialog, IDC_IMAGE_LIST, LB_GETCOUNT, 0, 0);
    int wallpapers = (int)SendDlgItemMessageW(dialog, IDC_WALLPAPER_LIST, LB_GETCOUNT, 0, 0);

    ChangeSeries colour = {"colour (chooser's OK)", {}, 0, 0};
    ChangeSeries picture = {"middle picture", {}, 0, 0};
    ChangeSeries wallpaper = {"wallpaper", {}, 0, 0};
    ChangeSeries typed = {"typed character", {}, 0, 0};
    std::vector<DWORD> shown = ReadPreviewPixels(dialog);
    const COLORREF colours[] = {RGB(200, 40, 90), RGB(30, 160, 60), RGB(250, 200, 0), RGB(20, 60, 220)};
    const WCHAR typedText[] = L"Ticktockbees!";   // each key shows (no space)
    for (int i = 0; i < changes; ++i) {
        ChangeColour(dialog, colours[i % ARRAYSIZE(colours)], &colour, &shown);
        if (images > 1)
            ChooseItem(dialog, IDC_IMAGE_LIST, (i + 1) % images, &picture, &shown);
        if (wallpapers > 1)
            ChooseItem(dialog, IDC_WALLPAPER_LIST, (i + 1) % wallpapers, &wallpaper, &shown);
        // Each character after the last one has shown: one change a key.
        TypeCharacter(dialog, typedText[i % (ARRAYSIZE(typedText) - 1)], &typed, &shown);
    }
    DestroyWindow(dialog);
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);

    printf("options dialog's preview on %ls: %d pictures, %d wallpapers; clock %ld x %ld in a control of %ld x %ld\n",
           folder, images, wallpapers, place.right - place.left, place.bottom - place.top, client.right,
           client.bottom);
    printf("first preview after opening: %.1f ms\n", firstMs);
    printf("from a change to the preview's new pixels on the screen:\n");
    bool allMet = true;
    PrintSeries(colour, &allMet);
    PrintSeries(picture, &allMet);
    PrintSeries(wallpaper, &allMet);
    PrintSeries(typed, &allMet);
    printf("goal change to pixels < %.0f ms (median of each): %s\n", goalMs, allMet ? "met" : "MISSED");
    return 0;
}
