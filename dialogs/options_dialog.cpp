// The options dialog: thumbnail lists of the two picture folders (the install folder's
// and the user's own), the base colour, the caption text, whether every monitor shows the
// clock, and the buttons that store, reset, add pictures, and open the about box and the
// home page. Its messages and the copying between its controls and its settings record are
// here; the lists are filled by picture_lists and drawn by thumbnail_list, the user's own
// pictures added and removed by own_pictures_dialog.
#include "dialogs/dialogs.h"

#include <commdlg.h>
#include <shellapi.h>
#include <strsafe.h>
#include <wchar.h>

#include "dialogs/clock_preview.h"
#include "dialogs/own_pictures_dialog.h"
#include "dialogs/picture_lists.h"
#include "dialogs/text_box_font.h"
#include "dialogs/thumbnail_list.h"
#include "dialogs/window_dpi.h"
#include "render/clock.h"
#include "render/picture_path.h"
#include "resources/resource.h"
#include "settings/setting_values.h"
#include "settings/settings.h"
#include "settings/string_table.h"

const COLORREF chooserCustomColors[16] = {
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80,   // red, orange, yellow, yellow-green
    0x00FF00, 0x80FF00, 0xFFFF00, 0xFF8000,   // green, spring green, cyan, azure
    0xFF0000, 0xFF0080, 0xFF00FF, 0x8000FF,   // blue, violet, magenta, rose
    0x646464, 0x969696, 0xAFAFAF, 0xC8C8C8    // four greys, dark to pale
};

void ChooserCustomColorsWith(COLORREF current, COLORREF colors[16])
{
    CopyMemory(colors, chooserCustomColors, sizeof(chooserCustomColors));
    for (int i = 0; i < 16; ++i) {
        if (colors[i] == current)
            return;
    }
    colors[15] = current;
}

enum {
    DimChoiceChars = 64,        // a drop-down item's text, terminator included
    TypedTextLimit = 20,        // characters the user can type into the text edit
    CaptionChars = 100,         // the message box's caption, terminator included
    // Posted by WM_DPICHANGED, so that it comes after the system has resized the controls.
    WM_RESCALE_AFTER_DPI_CHANGE = WM_APP + 1
};

// An options dialog's state, kept with its window (DWLP_USER) from WM_INITDIALOG to WM_DESTROY.
struct OptionsDialogState {
    Settings settings;          // the dialog's own record, with the install folder it was given; only OK stores it
    HINSTANCE instance;         // of the about box's template and the string table
    COLORREF shownColor;        // the colour the colour button shows; OK stores it
    OwnPicturesContext ownPictures;   // the lists' adding and removing: the record's folders, the module
    ThumbnailLists lists;       // the two thumbnail lists' canvas, kept items and look
    Settings *chosen;           // where OK leaves the record it stored; NULL: nowhere
    HWND dialog;                // the dialog once WM_INITDIALOG has set it up (the preview open)
    UINT rescaleDpi;            // the DPI the last WM_DPICHANGED gave: the rescale it posts carries it
    TextBoxFont textBox;        // the text box's font, where the dialog's lacks what is typed
};

// The dialog's state; NULL before WM_INITDIALOG and after WM_DESTROY.
static OptionsDialogState *StateOf(HWND dialog)
{
    return (OptionsDialogState *)GetWindowLongPtrW(dialog, DWLP_USER);
}

// Copies the selected item's text into a settings field; an empty list, no selection or
// a name too long for the field leave the field as it was.
static void ReadSelectedName(HWND dialog, int listId, WCHAR *field)
{
    HWND list = GetDlgItem(dialog, listId);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return;
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, (WPARAM)selected, 0);
    if (length == LB_ERR || length >= SettingsTextChars)
        return;
    SendMessageW(list, LB_GETTEXT, (WPARAM)selected, (LPARAM)field);
}

// Rebuilds the colour button's bitmap in `color`, as large as the button's client area.
static void UpdateColorSwatch(HWND dialog, int buttonId, COLORREF color)
{
    HWND button = GetDlgItem(dialog, buttonId);
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(button, &client);

    HDC dialogDC = GetDC(dialog);
    HBITMAP swatch = CreateCompatibleBitmap(dialogDC, client.right, client.bottom);
    ReleaseDC(dialog, dialogDC);
    HDC memoryDC = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(memoryDC, swatch);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(memoryDC, &client, brush);
    // The button draws the bitmap through a context of its own, so it leaves ours first.
    SelectObject(memoryDC, previous);
    HGDIOBJ replaced = (HGDIOBJ)SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)swatch);
    if (replaced != NULL && replaced != swatch)
        DeleteObject(replaced);
    DeleteObject(brush);
    DeleteDC(memoryDC);
}

// A minutes drop-down's item for `minutes`, added in its place when the list has none yet
// (a number stored by hand or by a policy); its index.
static int MinutesItemFor(HWND dialog, HINSTANCE instance, const SettingControl *kind, DWORD minutes)
{
    HWND combo = GetDlgItem(dialog, kind->id);
    int count = (int)SendMessageW(combo, CB_GETCOUNT, 0, 0);
    int place = count;
    for (int i = 0; i < count; ++i) {
        DWORD itemMinutes = (DWORD)SendMessageW(combo, CB_GETITEMDATA, (WPARAM)i, 0);
        if (itemMinutes == minutes)
            return i;
        if (itemMinutes > minutes && place == count)
            place = i;
    }
    WCHAR text[DimChoiceChars];
    if (minutes == 0) {
        LoadResourceTextW(instance, kind->neverText, text, ARRAYSIZE(text));
    } else if (minutes == 1 && kind->oneText != 0) {
        LoadResourceTextW(instance, kind->oneText, text, ARRAYSIZE(text));
    } else {
        WCHAR format[DimChoiceChars];
        LoadResourceTextW(instance, kind->manyText, format, ARRAYSIZE(format));
        StringCchPrintfW(text, ARRAYSIZE(text), format, (unsigned long)minutes);
    }
    int index = (int)SendMessageW(combo, CB_INSERTSTRING, (WPARAM)place, (LPARAM)text);
    if (index >= 0)
        SendMessageW(combo, CB_SETITEMDATA, (WPARAM)index, (LPARAM)minutes);
    return index;
}

static void FillMinutesChoices(HWND dialog, HINSTANCE instance, const SettingControl *kind)
{
    for (int i = 0; i < kind->choiceCount; ++i)
        MinutesItemFor(dialog, instance, kind, kind->choices[i]);
}

// The minutes of a minutes drop-down's selection; `kept` when there is none.
static DWORD SelectedMinutes(HWND dialog, const SettingControl *kind, DWORD kept)
{
    LRESULT selected = SendDlgItemMessageW(dialog, kind->id, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return kept;
    return (DWORD)SendDlgItemMessageW(dialog, kind->id, CB_GETITEMDATA, (WPARAM)selected, 0);
}

static void SelectMinutes(HWND dialog, HINSTANCE instance, const SettingControl *kind, DWORD minutes)
{
    SendDlgItemMessageW(dialog, kind->id, CB_SETCURSEL, (WPARAM)MinutesItemFor(dialog, instance, kind, minutes), 0);
}

// A drop-down of fixed texts: item i stands for the number i.
static void FillFixedChoices(HWND dialog, HINSTANCE instance, const SettingControl *kind)
{
    for (int i = 0; i < kind->choiceCount; ++i) {
        WCHAR text[DimChoiceChars];
        LoadResourceTextW(instance, kind->itemTexts[i], text, ARRAYSIZE(text));
        SendDlgItemMessageW(dialog, kind->id, CB_ADDSTRING, 0, (LPARAM)text);
    }
}

// The number a fixed drop-down's selection stands for; `kept` when there is none.
static DWORD SelectedChoice(HWND dialog, const SettingControl *kind, DWORD kept)
{
    LRESULT selected = SendDlgItemMessageW(dialog, kind->id, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR || selected < 0 || selected >= kind->choiceCount)
        return kept;
    return (DWORD)selected;
}

// Selects a list's stored picture; a policy's that is none of the list's (a full path, a
// file that is not there) selects nothing.
static void SelectPicture(HWND dialog, int listId, const WCHAR *name, BOOL managed)
{
    SelectStoredPicture(GetDlgItem(dialog, listId), name, managed);
}

// Shows the dialog's record in the controls.
static void SettingsToControls(HWND dialog, OptionsDialogState *state)
{
    const Settings *settings = &state->settings;
    for (const SettingValue &value : settingValues) {
        const SettingControl *control = &value.control;
        switch (control->kind) {
        case SettingEdit:
            SetDlgItemTextW(dialog, control->id, SettingTextOf(settings, &value));
            break;
        case SettingPictureList:
            SelectPicture(dialog, control->id, SettingTextOf(settings, &value), (settings->managed & value.managed) != 0);
            break;
        case SettingColorButton:
            // The colour is kept by the dialog, not in the button's text: that is its name ("Base
            // color"), which screen readers announce.
            state->shownColor = SettingNumberOf(settings, &value);
            UpdateColorSwatch(dialog, control->id, state->shownColor);
            break;
        case SettingCheckBox: {
            // What the number stands for, as when it was read: checked for the box's meaning.
            DWORD meaning = value.fromStored(SettingNumberOf(settings, &value));
            CheckDlgButton(dialog, control->id, meaning == control->checked ? BST_CHECKED : BST_UNCHECKED);
            break;
        }
        case SettingMinutes:
            SelectMinutes(dialog, state->instance, control, SettingNumberOf(settings, &value));
            break;
        case SettingChoices:
            // What the number stands for, as when it was read (a policy's is in range).
            SendDlgItemMessageW(dialog, control->id, CB_SETCURSEL,
                                (WPARAM)value.fromStored(SettingNumberOf(settings, &value)), 0);
            break;
        default:
            break;
        }
    }
}

// Takes the controls' choices into `settings` (the dialog's record, or a copy of it).
static void ControlsToSettings(HWND dialog, const OptionsDialogState *state, Settings *settings)
{
    for (const SettingValue &value : settingValues) {
        const SettingControl *control = &value.control;
        switch (control->kind) {
        case SettingEdit:
            GetDlgItemTextW(dialog, control->id, SettingText(settings, &value), SettingsTextChars);
            break;
        case SettingPictureList:
            ReadSelectedName(dialog, control->id, SettingText(settings, &value));
            break;
        case SettingColorButton:
            *SettingNumber(settings, &value) = state->shownColor;
            break;
        case SettingCheckBox:
            *SettingNumber(settings, &value) =
                IsDlgButtonChecked(dialog, control->id) == BST_CHECKED ? control->checked : control->unchecked;
            break;
        case SettingMinutes:
            *SettingNumber(settings, &value) = SelectedMinutes(dialog, control, SettingNumberOf(settings, &value));
            break;
        case SettingChoices:
            *SettingNumber(settings, &value) = SelectedChoice(dialog, control, SettingNumberOf(settings, &value));
            break;
        default:
            break;
        }
    }
}

// The preview shows the controls' choices (the dialog's record with them, nothing stored).
static void ShowControlsInPreview(HWND dialog, const OptionsDialogState *state, BOOL force)
{
    Settings *shown = (Settings *)HeapAlloc(GetProcessHeap(), 0, sizeof(Settings));
    if (shown == NULL)
        return;
    *shown = state->settings;
    ControlsToSettings(dialog, state, shown);
    ShowChoicesInPreview(dialog, shown, force);
    HeapFree(GetProcessHeap(), 0, shown);
}

// The settings a policy fixes show its values in controls the user cannot change, and one
// line says why; a managed list takes no drops either.
static void ShowManagedSettings(HWND dialog, DWORD managed)
{
    for (const SettingValue &value : settingValues) {
        if (!(managed & value.managed))
            continue;
        const int ids[] = {value.control.id, value.control.second};
        for (int id : ids) {
            HWND control = id != 0 ? GetDlgItem(dialog, id) : NULL;
            if (control == NULL)
                continue;
            EnableWindow(control, FALSE);
            if (id == value.control.id && value.control.kind == SettingPictureList)
                DragAcceptFiles(control, FALSE);
        }
    }
    ShowWindow(GetDlgItem(dialog, IDC_MANAGED), managed != 0 ? SW_SHOWNA : SW_HIDE);
}

// "Only my own pictures" says which pictures the middle one changes through: it applies (and
// can be changed) only while the picture changes, and no policy fixes it. The clock's size is
// the photo style's: it applies only while that style is chosen, and no policy fixes it. The
// wallpaper and its fill are the dial style's: they apply only while that style is chosen, and
// no policy fixes them; a list that does not apply takes no drops. Their choices are kept and
// stored whatever applies.
static void ShowWhatApplies(HWND dialog, const OptionsDialogState *state)
{
    DWORD managed = state->settings.managed;
    for (const SettingValue &value : settingValues) {
        if (value.control.id == IDC_CHANGE_EVERY) {
            DWORD minutes = SelectedMinutes(dialog, &value.control, SettingNumberOf(&state->settings, &value));
            EnableWindow(GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY), minutes != 0 && !(managed & ManagedChangeOwnOnly));
        } else if (value.control.id == IDC_STYLE) {
            DWORD style = SelectedChoice(dialog, &value.control, SettingNumberOf(&state->settings, &value));
            BOOL sizeApplies = style == StylePhoto && !(managed & ManagedDialSize);
            EnableWindow(GetDlgItem(dialog, IDC_DIAL_SIZE_LABEL), sizeApplies);
            EnableWindow(GetDlgItem(dialog, IDC_DIAL_SIZE), sizeApplies);
            BOOL dial = style != StylePhoto;
            BOOL wallpaperApplies = dial && !(managed & ManagedFileBack);
            HWND wallpapers = GetDlgItem(dialog, IDC_WALLPAPER_LIST);
            EnableWindow(GetDlgItem(dialog, IDC_WALLPAPER_LABEL), dial);
            EnableWindow(wallpapers, wallpaperApplies);
            if (wallpapers != NULL)
                DragAcceptFiles(wallpapers, wallpaperApplies);
            EnableWindow(GetDlgItem(dialog, IDC_ADD_WALLPAPERS), wallpaperApplies);
            EnableWindow(GetDlgItem(dialog, IDC_WALLPAPER_FIT), dial && !(managed & ManagedWallpaperFit));
        }
    }
}

// The wallpaper list shows its pictures as the check box says they cover the screen.
static void ShowWallpaperFit(HWND dialog, OptionsDialogState *state)
{
    ShowWallpaperFitInList(dialog, &state->lists, IsDlgButtonChecked(dialog, IDC_WALLPAPER_FIT) == BST_CHECKED);
}

// `inputs` is the OptionsDialogInputs the dialog's creator passed: the dialog edits a copy of
// the settings it hands in. Without a record the dialog reads the stored settings itself;
// without inputs the lists stay empty and the texts come from the module of the template.
static BOOL OnInitDialog(HWND dialog, const OptionsDialogInputs *inputs)
{
    // The dialog manager sends it once; another (any program can post one, with any pointer)
    // is not read.
    if (StateOf(dialog) != NULL)
        return FALSE;
    OptionsDialogState *state =
        (OptionsDialogState *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(OptionsDialogState));
    if (state == NULL) {
        EndDialog(dialog, -1);
        return FALSE;
    }
    SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)state);
    state->instance = inputs != NULL ? inputs->instance : (HINSTANCE)GetWindowLongPtrW(dialog, GWLP_HINSTANCE);
    if (inputs != NULL && inputs->settings != NULL)
        state->settings = *inputs->settings;
    else
        LoadSettings(&state->settings);
    state->chosen = inputs != NULL ? inputs->chosen : NULL;
    state->ownPictures.instance = state->instance;
    state->ownPictures.folders = &state->settings;
    if (inputs != NULL && inputs->userFolder != NULL)
        StringCchCopyW(state->settings.userFolder, ARRAYSIZE(state->settings.userFolder), inputs->userFolder);
    if (inputs != NULL && inputs->installFolder != NULL)
        StringCchCopyW(state->settings.installFolder, ARRAYSIZE(state->settings.installFolder),
                       inputs->installFolder);
    // Before the lists are filled and their pictures selected: with their columns as wide as
    // their items, each selection scrolls its item whole into view.
    OpenThumbnailLists(dialog, &state->lists, &state->settings);
    static const int listIds[] = {IDC_WALLPAPER_LIST, IDC_IMAGE_LIST};
    for (int listId : listIds) {
        HWND list = GetDlgItem(dialog, listId);
        FillPictureList(list, &state->settings);
        WatchPictureList(list, &state->ownPictures);
    }
    for (const SettingValue &value : settingValues) {
        if (value.control.kind == SettingMinutes)
            FillMinutesChoices(dialog, state->instance, &value.control);
        else if (value.control.kind == SettingChoices)
            FillFixedChoices(dialog, state->instance, &value.control);
    }
    SettingsToControls(dialog, state);
    ShowManagedSettings(dialog, state->settings.managed);
    ShowWhatApplies(dialog, state);
    ShowWallpaperFit(dialog, state);
    // Limited after the text is set: a longer stored text is shown whole, only typing stops at 20.
    SendDlgItemMessageW(dialog, IDC_TEXT_EDIT, EM_LIMITTEXT, TypedTextLimit, 0);
    FitTextBoxFont(dialog, IDC_TEXT_EDIT, &state->textBox);
    OpenClockPreview(dialog, IDC_PREVIEW, state->instance);
    ShowControlsInPreview(dialog, state, TRUE);
    state->dialog = dialog;
    // The system sets the focus.
    return TRUE;
}

BOOL OptionsDialogDecodingThumbnails()
{
    return ThumbnailsWaitForPictures();
}

// Stores the controls' choices and closes the dialog; when the registry refuses them the
// user is told why and the dialog stays, to try again or cancel.
static void StoreAndClose(HWND dialog, OptionsDialogState *state)
{
    ControlsToSettings(dialog, state, &state->settings);
    DWORD error = SaveSettings(&state->settings);
    if (error != ERROR_SUCCESS) {
        WCHAR message[SaveFailureTextChars];
        WCHAR caption[CaptionChars];
        FormatSaveFailure(state->instance, message, ARRAYSIZE(message), error);
        LoadResourceTextW(state->instance, IDS_PRODUCT_NAME, caption, ARRAYSIZE(caption));
        MessageBoxW(dialog, message, caption, MB_OK | MB_ICONERROR);
        return;
    }
    if (state->chosen != NULL)
        *state->chosen = state->settings;
    EndDialog(dialog, IDOK);
}

// The chooser starts at the colour shown, which is among its custom colours too: Enter or OK
// right away keeps it. Cancel changes nothing.
static void ChooseBaseColor(HWND dialog, OptionsDialogState *state)
{
    COLORREF customColors[16];
    ChooserCustomColorsWith(state->shownColor, customColors);
    CHOOSECOLORW chooser;
    ZeroMemory(&chooser, sizeof(chooser));
    chooser.lStructSize = sizeof(chooser);
    chooser.hwndOwner = dialog;
    chooser.rgbResult = state->shownColor;
    chooser.lpCustColors = customColors;
    chooser.Flags = CC_ANYCOLOR | CC_RGBINIT;
    if (!ChooseColorW(&chooser))
        return;
    state->shownColor = chooser.rgbResult;
    UpdateColorSwatch(dialog, IDC_COLOR_BUTTON, state->shownColor);
    InvalidateRect(dialog, NULL, FALSE);
}

static void ResetToDefaults(HWND dialog, OptionsDialogState *state)
{
    // The install folder the dialog was given stays: the defaults are the user's choices only,
    // and what a policy fixes keeps the policy's value.
    SetDefaultSettings(&state->settings);
    ApplyPolicies(&state->settings);
    SettingsToControls(dialog, state);
    ShowWhatApplies(dialog, state);
    ShowWallpaperFit(dialog, state);
    // No WS_CLIPCHILDREN: the lists redraw whole too, which moves their selection frames.
    InvalidateRect(dialog, NULL, FALSE);
}

// The buttons' commands are handled (TRUE); the lists', the edit's and the check box's
// notifications are left to the dialog manager (FALSE).
static BOOL HandleCommand(HWND dialog, OptionsDialogState *state, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        // What is selected at the click is stored; the files not yet copied are not.
        StopAddingPictures(dialog, 0);
        StoreAndClose(dialog, state);
        return TRUE;
    case IDCANCEL:
        StopAddingPictures(dialog, 0);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDC_COLOR_BUTTON:
        ChooseBaseColor(dialog, state);
        return TRUE;
    case IDC_SET_DEFAULT:
        ResetToDefaults(dialog, state);
        return TRUE;
    case IDC_ABOUT: {
        LPCDLGTEMPLATEW about = LoadDialogTemplate(state->instance, IDD_ABOUT);
        if (about != NULL)
            DialogBoxIndirectParamW(state->instance, about, dialog, AboutBoxProc, (LPARAM)state->instance);
        return TRUE;
    }
    case IDC_ADD_PICTURES:
        AddPicturesFromOpenDialog(dialog, IDC_IMAGE_LIST, &state->ownPictures);
        return TRUE;
    case IDC_ADD_WALLPAPERS:
        AddPicturesFromOpenDialog(dialog, IDC_WALLPAPER_LIST, &state->ownPictures);
        return TRUE;
    case IDC_TEXT_EDIT:
        // What is typed shows in a font that has its characters; the dialog manager goes on.
        if (HIWORD(wParam) == EN_CHANGE)
            FitTextBoxFont(dialog, IDC_TEXT_EDIT, &state->textBox);
        return FALSE;
    case IDC_HOME_PAGE:
        // Only the built-in address: nothing the user or a file supplies is ever opened.
        ShellExecuteW(dialog, L"open", wideHomePageAddress, NULL, NULL, SW_SHOWNORMAL);
        return TRUE;
    case IDC_CHANGE_EVERY:
    case IDC_STYLE:
        if (HIWORD(wParam) == CBN_SELCHANGE)
            ShowWhatApplies(dialog, state);
        return FALSE;
    case IDC_WALLPAPER_FIT:
        if (HIWORD(wParam) == BN_CLICKED)
            ShowWallpaperFit(dialog, state);
        return FALSE;
    default:
        return FALSE;
    }
}

// Any command may change a choice (a list's selection, the text typed, a box checked, the
// defaults): the preview looks at the choices a moment later and draws what changed.
static BOOL OnCommand(HWND dialog, OptionsDialogState *state, WPARAM wParam)
{
    BOOL handled = HandleCommand(dialog, state, wParam);
    // The dialog may be gone (OK, Cancel): its state with it.
    if (StateOf(dialog) == state && state->dialog == dialog && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
        ClockPreviewChoicesChanged(dialog);
    return handled;
}

static BOOL DrawItem(HWND dialog, OptionsDialogState *state, const DRAWITEMSTRUCT *item)
{
    if (item->CtlID == IDC_PREVIEW)
        return DrawClockPreview(item);
    return DrawThumbnailItem(dialog, &state->lists, item);
}

static BOOL OnTimer(HWND dialog, OptionsDialogState *state, WPARAM timerId)
{
    if (ClockPreviewChangeDue(dialog, timerId)) {
        ShowControlsInPreview(dialog, state, FALSE);
        return TRUE;
    }
    if (ClockPreviewOnTimer(dialog, timerId))
        return TRUE;
    return DecodeThumbnailOnTimer(dialog, &state->lists, timerId);
}

// The system resizes a dialog's controls and fonts for a monitor of another DPI by itself
// (after this message); the lists' items, their frames and the swatch follow once it has.
static BOOL OnDpiChanged(HWND dialog, OptionsDialogState *state, WPARAM wParam)
{
    state->rescaleDpi = HIWORD(wParam);
    PostMessageW(dialog, WM_RESCALE_AFTER_DPI_CHANGE, (WPARAM)HIWORD(wParam), 0);
    return FALSE;
}

static BOOL OnRescale(HWND dialog, OptionsDialogState *state, WPARAM dpi)
{
    // Only the DPI the system gave: another program can post this message with any number.
    if (dpi != state->rescaleDpi)
        return TRUE;
    RescaleThumbnailLists(dialog, &state->lists, dpi != 0 ? (UINT)dpi : WindowDpi(dialog));
    UpdateColorSwatch(dialog, IDC_COLOR_BUTTON, state->shownColor);
    ShowControlsInPreview(dialog, state, TRUE);
    FitTextBoxFont(dialog, IDC_TEXT_EDIT, &state->textBox);
    return TRUE;
}

// The system's colours or its high-contrast theme changed.
static BOOL OnColorsChanged(HWND dialog, OptionsDialogState *state)
{
    RefreshThumbnailLook(dialog, &state->lists);
    return FALSE;
}

static BOOL OnSettingChange(HWND dialog, OptionsDialogState *state, WPARAM wParam)
{
    if (wParam == SPI_SETHIGHCONTRAST)
        RefreshThumbnailLook(dialog, &state->lists);
    return FALSE;
}

// The keyboard cues were shown or hidden: the default handling goes on to the controls.
static BOOL OnUpdateUiState(HWND dialog, WPARAM wParam)
{
    if (HIWORD(wParam) & UISF_HIDEFOCUS)
        UpdateThumbnailFocusCues(dialog);
    return FALSE;
}

static BOOL OnDestroy(HWND dialog, OptionsDialogState *state)
{
    state->dialog = NULL;
    CloseClockPreview(dialog);
    StopAddingPictures(dialog, AddingStopWaitMs);
    CloseThumbnailLists(dialog, &state->lists);
    ReleaseTextBoxFont(dialog, IDC_TEXT_EDIT, &state->textBox);
    // The button does not delete the swatch it was given.
    HGDIOBJ swatch = (HGDIOBJ)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_SETIMAGE, IMAGE_BITMAP, 0);
    if (swatch != NULL)
        DeleteObject(swatch);
    SetWindowLongPtrW(dialog, DWLP_USER, 0);
    HeapFree(GetProcessHeap(), 0, state);
    return TRUE;
}

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog(dialog, (const OptionsDialogInputs *)lParam);
    if (message == WM_MEASUREITEM)
        return MeasureThumbnailItem(dialog, (MEASUREITEMSTRUCT *)lParam);
    // Before WM_INITDIALOG (the controls' own messages while they are made) and after
    // WM_DESTROY, the dialog manager's handling.
    OptionsDialogState *state = StateOf(dialog);
    if (state == NULL)
        return FALSE;
    switch (message) {
    case WM_DRAWITEM:     return DrawItem(dialog, state, (const DRAWITEMSTRUCT *)lParam);
    case WM_TIMER:        return OnTimer(dialog, state, wParam);
    case WM_COMMAND:      return OnCommand(dialog, state, wParam);
    case WM_CONTEXTMENU:  return ShowPictureMenu(dialog, (HWND)wParam, lParam, &state->ownPictures);
    case WM_DPICHANGED:   return OnDpiChanged(dialog, state, wParam);
    case WM_RESCALE_AFTER_DPI_CHANGE: return OnRescale(dialog, state, wParam);
    case WM_SYSCOLORCHANGE: return OnColorsChanged(dialog, state);
    case WM_SETTINGCHANGE: return OnSettingChange(dialog, state, wParam);
    case WM_UPDATEUISTATE: return OnUpdateUiState(dialog, wParam);
    case WM_DESTROY:      return OnDestroy(dialog, state);
    case OwnPictureAddedMessage:
        OnOwnPictureAdded(dialog, wParam);
        ClockPreviewChoicesChanged(dialog);
        return TRUE;
    case ClockPreviewFaceMessage: return ClockPreviewOnFace(dialog, wParam, lParam);
    default:              return FALSE;
    }
}
