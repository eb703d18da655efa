// The options dialog's controls, one row each in the template's order, which is the tab order
// and the order screen readers name the controls by: where each sits at 96 DPI, its text, its
// access key, whether Tab stops on it, and what its access key does. The layout, tab-order,
// keyboard, names and DPI tests all read this table: a new control is one new row.
#pragma once
#include <windows.h>

#include "resources/resource.h"

// What pressing a control's access key does.
enum AccessKeyAction {
    KeyNone,          // no access key
    KeyFocusesNext,   // a label: the focus moves to the control after it
    KeyFocusesSelf,   // a check box: the focus moves to it and it is clicked
    KeyClicks         // a push button: it is clicked
};

struct DialogControl {
    int id;
    const char *className;
    const char *text;          // NULL: not looked at (the edit's, set from the settings)
    int x, y, width, height;   // dialog units
    bool tabStop;
    char accessKey;            // the letter after "&" in the text, upper case; 0: none
    AccessKeyAction keyAction;
    const char *name;          // what a screen reader names it by, from the label before it; NULL: a label,
                               // a button or check box named by its text, or a drop-down named by its label
};

const DialogControl optionsControls[] = {
    {IDC_IMAGE_LABEL, "Static", "&Image", 7, 7, 60, 10, false, 'I', KeyFocusesNext, NULL},
    {IDC_IMAGE_LIST, "ListBox", "", 7, 18, 405, 142, true, 0, KeyNone, "Image"},
    {IDC_ADD_PICTURES, "Button", "Add &pictures...", 302, 3, 110, 14, true, 'P', KeyClicks, NULL},
    {IDC_PREVIEW_LABEL, "Static", "Preview", 418, 7, 215, 10, false, 0, KeyNone, NULL},
    {IDC_PREVIEW, "Static", NULL, 418, 18, 215, 142, false, 0, KeyNone, "Preview"},
    {IDC_WALLPAPER_LABEL, "Static", "&Wall paper", 7, 169, 60, 10, false, 'W', KeyFocusesNext, NULL},
    {IDC_WALLPAPER_LIST, "ListBox", "", 7, 180, 282, 142, true, 0, KeyNone, "Wall paper"},
    {IDC_ADD_WALLPAPERS, "Button", "Add wa&llpapers...", 169, 165, 120, 14, true, 'L', KeyClicks, NULL},
    {IDC_WALLPAPER_FIT, "Button", "&Fill the screen with the wallpaper", 7, 325, 282, 10, true, 'F', KeyFocusesSelf,
     NULL},
    {IDC_COLOR_LABEL, "Static", "&Base color:", 296, 182, 76, 10, false, 'B', KeyFocusesNext, NULL},
    {IDC_COLOR_BUTTON, "Button", "Base color", 374, 180, 126, 14, true, 0, KeyNone, "Base color"},
    {IDC_TEXT_LABEL, "Static", "&Text:", 296, 199, 76, 10, false, 'T', KeyFocusesNext, NULL},
    {IDC_TEXT_EDIT, "Edit", NULL, 374, 198, 126, 12, true, 0, KeyNone, "Text"},
    {IDC_EVERY_MONITOR, "Button", "Clock on &every monitor", 296, 216, 204, 10, true, 'E', KeyFocusesSelf, NULL},
    {IDC_SHIFT, "Button", "&Move the picture a little every minute", 296, 230, 204, 10, true, 'M', KeyFocusesSelf,
     NULL},
    {IDC_DIM_LABEL, "Static", "&Dim the clock:", 296, 247, 76, 10, false, 'D', KeyFocusesNext, NULL},
    {IDC_DIM_AFTER, "ComboBox", NULL, 374, 245, 126, 80, true, 0, KeyNone, NULL},
    {IDC_CHANGE_EVERY_LABEL, "Static", "&Change the picture:", 296, 263, 76, 10, false, 'C', KeyFocusesNext, NULL},
    {IDC_CHANGE_EVERY, "ComboBox", NULL, 374, 261, 126, 80, true, 0, KeyNone, NULL},
    {IDC_CHANGE_OWN_ONLY, "Button", "&Only my own pictures", 296, 277, 204, 10, true, 'O', KeyFocusesSelf, NULL},
    {IDC_SHOW_DATE, "Button", "S&how the date", 296, 291, 204, 10, true, 'H', KeyFocusesSelf, NULL},
    {IDC_SHOW_HOME_PAGE, "Button", "Show the home page add&ress", 296, 305, 204, 10, true, 'R', KeyFocusesSelf, NULL},
    {IDC_STYLE_LABEL, "Static", "St&yle:", 507, 182, 126, 10, false, 'Y', KeyFocusesNext, NULL},
    {IDC_STYLE, "ComboBox", NULL, 507, 193, 126, 60, true, 0, KeyNone, NULL},
    {IDC_DIAL_SIZE_LABEL, "Static", "Clock si&ze:", 507, 212, 126, 10, false, 'Z', KeyFocusesNext, NULL},
    {IDC_DIAL_SIZE, "ComboBox", NULL, 507, 223, 126, 60, true, 0, KeyNone, NULL},
    {IDC_MANAGED, "Static", "Some settings are managed by your organization.", 296, 319, 204, 16, false, 0, KeyNone,
     NULL},
    {IDC_SET_DEFAULT, "Button", "&Set to default", 7, 339, 82, 14, true, 'S', KeyClicks, NULL},
    {IDC_HOME_PAGE, "Button", "Home pa&ge", 93, 339, 82, 14, true, 'G', KeyClicks, NULL},
    {IDC_ABOUT, "Button", "&About", 179, 339, 82, 14, true, 'A', KeyClicks, NULL},
    {IDOK, "Button", "OK", 465, 339, 82, 14, true, 0, KeyNone, NULL},
    {IDCANCEL, "Button", "Cancel", 551, 339, 82, 14, true, 0, KeyNone, NULL},
};
