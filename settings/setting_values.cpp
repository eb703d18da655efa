#include "settings/setting_values.h"

#include "resources/resource.h"
#include "settings/settings.h"

const WCHAR policyKeyPath[] = L"Software\\Policies\\Morvell\\Tickabee";

// The dim and change drop-downs' choices, in minutes (0: never).
static const DWORD dimChoices[] = {0, 15, 30, 60, 120};
static const DWORD changeChoices[] = {0, 1, 5, 15, 30, 60};

// The style and dial-size drop-downs' items, for 0, 1, 2...
static const UINT styleTexts[] = {IDS_STYLE_DIAL, IDS_STYLE_PHOTO};
static const UINT dialSizeTexts[] = {IDS_DIAL_SIZE_SMALL, IDS_DIAL_SIZE_MEDIUM, IDS_DIAL_SIZE_LARGE};

// The controls of the options dialog, one kind each.
#define EDIT(id) {SettingEdit, id, 0, 0, 0, NULL, 0, 0, 0, 0, NULL}
#define PICTURES(list, add) {SettingPictureList, list, add, 0, 0, NULL, 0, 0, 0, 0, NULL}
#define COLOR(id) {SettingColorButton, id, 0, 0, 0, NULL, 0, 0, 0, 0, NULL}
#define CHECK(id, checked, unchecked) {SettingCheckBox, id, 0, checked, unchecked, NULL, 0, 0, 0, 0, NULL}
#define MINUTES(id, choices, never, one, many) {SettingMinutes, id, 0, 0, 0, choices, ARRAYSIZE(choices), never, one, many, NULL}
#define CHOICES(id, label, texts) {SettingChoices, id, label, 0, 0, NULL, ARRAYSIZE(texts), 0, 0, 0, texts}

const SettingValue settingValues[SettingValueCount] = {
    {L"fileDial", REG_SZ, 0, 0, ManagedFileDial, offsetof(Settings, fileDial), L"01.bmp", 0, NULL,
     IsPolicyPictureName, PICTURES(IDC_IMAGE_LIST, IDC_ADD_PICTURES)},
    {L"fileBack", REG_SZ, 0, 0, ManagedFileBack, offsetof(Settings, fileBack), L"31.bmp", 0, NULL,
     IsPolicyPictureName, PICTURES(IDC_WALLPAPER_LIST, IDC_ADD_WALLPAPERS)},
    // As for every number, only a REG_DWORD of 4 bytes is a colour: a shorter one would read as black.
    {L"baseColor", REG_DWORD, 0, 0xFFFFFF, ManagedBaseColor, offsetof(Settings, baseColor), NULL,
     defaultBaseColor, ColorFromStoredValue, NULL, COLOR(IDC_COLOR_BUTTON)},
    {L"text", REG_SZ, 0, 0, ManagedText, offsetof(Settings, text), L"Hello Baby!", 0, NULL, NULL,
     EDIT(IDC_TEXT_EDIT)},
    {L"monitors", REG_DWORD, MonitorsEvery, MonitorsMainOnly, ManagedMonitors, offsetof(Settings, monitors),
     NULL, MonitorsEvery, MonitorsFromStoredValue, NULL,
     CHECK(IDC_EVERY_MONITOR, MonitorsEvery, MonitorsMainOnly)},
    {L"shift", REG_DWORD, ShiftStill, ShiftMove, ManagedShift, offsetof(Settings, shift), NULL, ShiftMove,
     ShiftFromStoredValue, NULL, CHECK(IDC_SHIFT, ShiftMove, ShiftStill)},
    {L"dimAfter", REG_DWORD, 0, MaxDimAfterMinutes, ManagedDimAfter, offsetof(Settings, dimAfter), NULL, 0,
     DimAfterFromStoredValue, NULL, MINUTES(IDC_DIM_AFTER, dimChoices, IDS_DIM_NEVER, 0, IDS_DIM_AFTER_MINUTES)},
    {L"changeEvery", REG_DWORD, 0, MaxChangeEveryMinutes, ManagedChangeEvery, offsetof(Settings, changeEvery),
     NULL, 0, ChangeEveryFromStoredValue, NULL,
     MINUTES(IDC_CHANGE_EVERY, changeChoices, IDS_CHANGE_NEVER, IDS_CHANGE_EVERY_MINUTE, IDS_CHANGE_EVERY_MINUTES)},
    {L"changeOwnOnly", REG_DWORD, ChangeAllPictures, ChangeOwnOnly, ManagedChangeOwnOnly,
     offsetof(Settings, changeOwnOnly), NULL, ChangeOwnOnly, ChangeOwnOnlyFromStoredValue, NULL,
     CHECK(IDC_CHANGE_OWN_ONLY, ChangeOwnOnly, ChangeAllPictures)},
    {L"showDate", REG_DWORD, DateHidden, DateShown, ManagedShowDate, offsetof(Settings, showDate), NULL,
     DateHidden, ShowDateFromStoredValue, NULL, CHECK(IDC_SHOW_DATE, DateShown, DateHidden)},
    {L"showHomePage", REG_DWORD, HomePageHidden, HomePageShown, ManagedShowHomePage, offsetof(Settings, showHomePage),
     NULL, HomePageShown, ShowHomePageFromStoredValue, NULL, CHECK(IDC_SHOW_HOME_PAGE, HomePageShown, HomePageHidden)},
    {L"style", REG_DWORD, StyleDial, StylePhoto, ManagedStyle, offsetof(Settings, style), NULL, StyleDial,
     StyleFromStoredValue, NULL, CHOICES(IDC_STYLE, IDC_STYLE_LABEL, styleTexts)},
    {L"dialSize", REG_DWORD, DialSmall, DialLarge, ManagedDialSize, offsetof(Settings, dialSize), NULL, DialMedium,
     DialSizeFromStoredValue, NULL, CHOICES(IDC_DIAL_SIZE, IDC_DIAL_SIZE_LABEL, dialSizeTexts)},
    {L"wallpaperFit", REG_DWORD, WallpaperTile, WallpaperFill, ManagedWallpaperFit, offsetof(Settings, wallpaperFit),
     NULL, WallpaperTile, WallpaperFitFromStoredValue, NULL, CHECK(IDC_WALLPAPER_FIT, WallpaperFill, WallpaperTile)},
};

WCHAR *SettingText(Settings *settings, const SettingValue *value)
{
    return (WCHAR *)((BYTE *)settings + value->field);
}

const WCHAR *SettingTextOf(const Settings *settings, const SettingValue *value)
{
    return (const WCHAR *)((const BYTE *)settings + value->field);
}

DWORD *SettingNumber(Settings *settings, const SettingValue *value)
{
    return (DWORD *)((BYTE *)settings + value->field);
}

DWORD SettingNumberOf(const Settings *settings, const SettingValue *value)
{
    return *(const DWORD *)((const BYTE *)settings + value->field);
}
