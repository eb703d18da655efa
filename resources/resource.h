// Resource ids shared by tickabee.rc and the code.
#pragma once

// Strings
// The saver's name in the Screen Saver Settings' list: Windows shows string 1 of a .scr.
#define IDS_DESCRIPTION         1
#define IDS_CREDIT              106
#define IDS_PRODUCT_NAME        149
#define IDS_WINDOW_CLASS        150
#define IDS_COPYRIGHT           151
#define IDS_VERSION             152
// The fatal messages of start-up and of the change-password mode
#define IDS_NO_PASSWORD_LIBRARY  160
#define IDS_NO_PASSWORD_FUNCTION 161
#define IDS_REGISTRY_DAMAGED     162
#define IDS_GDIPLUS_FAILED       163
#define IDS_WINDOW_FAILED        164
// Texts of the dialogs
#define IDS_SAVE_FAILED         170
#define IDS_SAVE_ERROR_NUMBER   171
#define IDS_VERSION_WORD        172
#define IDS_DIM_NEVER           173
#define IDS_DIM_AFTER_MINUTES   174
#define IDS_CHANGE_NEVER        175
#define IDS_CHANGE_EVERY_MINUTE 176
#define IDS_CHANGE_EVERY_MINUTES 177
// The user's own pictures: adding, removing, the Open dialog's texts
#define IDS_ADD_FAILED          180
#define IDS_REMOVE_QUESTION     181
#define IDS_REMOVE_FAILED       182
#define IDS_REMOVE_COMMAND      183
#define IDS_FILTER_PICTURES     184
#define IDS_FILTER_ALL_FILES    185
#define IDS_ADD_PICTURES_TITLE  186
#define IDS_ADD_WALLPAPERS_TITLE 187
#define IDS_ADD_FOLDER_FAILED   188
#define IDS_ADD_NAME_TOO_LONG   189

// What became of the files an add did not copy.
#define IDS_ADD_ALREADY_THERE   340
#define IDS_ADD_NOT_PICTURES    341
#define IDS_ADD_TOO_LARGE       342
#define IDS_ADD_UNREADABLE      343
#define IDS_ADD_NOT_WRITTEN     344
// The style and dial-size drop-downs' items
#define IDS_STYLE_DIAL          350
#define IDS_STYLE_PHOTO         351
#define IDS_DIAL_SIZE_SMALL     352
#define IDS_DIAL_SIZE_MEDIUM    353
#define IDS_DIAL_SIZE_LARGE     354

// Dialog templates
#define IDD_ABOUT               133
#define IDD_OPTIONS             209

// Bitmaps and icons
#define IDB_LOGO                135
#define IDI_TICKABEE            210

// Raw data
#define IDR_TYPEFACE            220

// Options dialog controls (OK 1 and Cancel 2 are IDOK and IDCANCEL)
#define IDC_COLOR_BUTTON        3
#define IDC_SET_DEFAULT         6
#define IDC_ABOUT               7
#define IDC_HOME_PAGE           8
#define IDC_WALLPAPER_LIST      1006
#define IDC_IMAGE_LIST          1007
#define IDC_TEXT_EDIT           1053
#define IDC_EVERY_MONITOR       1054
#define IDC_SHIFT               1055
#define IDC_DIM_AFTER           1056
#define IDC_ADD_PICTURES        1057
#define IDC_ADD_WALLPAPERS      1058
#define IDC_MANAGED             1059
// The labels, each just before its control
#define IDC_IMAGE_LABEL         1060
#define IDC_WALLPAPER_LABEL     1061
#define IDC_COLOR_LABEL         1062
#define IDC_TEXT_LABEL          1063
#define IDC_DIM_LABEL           1064
#define IDC_CHANGE_EVERY_LABEL  1065
#define IDC_ADD_PROGRESS        1066   // made by the code while many added files are copied
// The picture's change and the date
#define IDC_CHANGE_EVERY        1070
#define IDC_CHANGE_OWN_ONLY     1071
#define IDC_SHOW_DATE           1072
// The home-page address at minute 7
#define IDC_SHOW_HOME_PAGE      1073
// The clock's style and the photo style's dial size
#define IDC_STYLE               1074
#define IDC_STYLE_LABEL         1075
#define IDC_DIAL_SIZE           1076
#define IDC_DIAL_SIZE_LABEL     1077
// Whether the wallpaper fills the screen
#define IDC_WALLPAPER_FIT       1078
#define IDC_PREVIEW_LABEL       1080
#define IDC_PREVIEW             1081   // the live preview of the clock, owner-drawn

// Menu commands
#define IDM_REMOVE_PICTURE      40001

// About box controls
#define IDC_ABOUT_VERSION       1009
#define IDC_ABOUT_CREDIT        1010
#define IDC_ABOUT_COPYRIGHT     1011
#define IDC_ABOUT_LOGO          1014
