// Start-up's pure choices: splitting the command line, the run mode from the switch
// character, the window-handle text and its conversion, and the resource texts.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "host/startup.h"
#include "resources/resource.h"
#include "support/test_support.h"
#include "version.h"

namespace {

struct ModeCase {
    const wchar_t *commandLine;
    RunMode mode;
    const wchar_t *handleText;   // NULL in Saver mode
};

const ModeCase modeCases[] = {
    {L"tickabee.scr", RunModeConfigure, L""},
    {L"\"C:\\My Savers\\tickabee.scr\"", RunModeConfigure, L""},
    {L"tickabee.scr   ", RunModeConfigure, L""},
    {L"tickabee.scr /s", RunModeSaver, NULL},
    {L"tickabee.scr /S", RunModeSaver, NULL},
    {L"tickabee.scr -s", RunModeSaver, NULL},
    {L"tickabee.scr /x", RunModeSaver, NULL},
    {L"tickabee.scr s", RunModeSaver, NULL},
    {L"tickabee.scr \"\" 1234", RunModeConfigure, L""},
    {L"tickabee.scr /p 1234", RunModePreview, L"1234"},
    {L"tickabee.scr -P 1234", RunModePreview, L"1234"},
    {L"tickabee.scr xp 1234", RunModePreview, L"1234"},
    {L"tickabee.scr /p", RunModePreview, L""},
    {L"tickabee.scr /p:1234", RunModePreview, L""},
    {L"tickabee.scr /c:1234", RunModeConfigure, L"1234"},
    {L"tickabee.scr /C:1234", RunModeConfigure, L"1234"},
    {L"tickabee.scr /c", RunModeConfigure, L""},
    {L"tickabee.scr /c:", RunModeConfigure, L""},
    {L"tickabee.scr /c 1234", RunModeConfigure, L""},
    {L"tickabee.scr /cx1234", RunModeConfigure, L"1234"},
    {L"tickabee.scr /config", RunModeConfigure, L"nfig"},
    {L"tickabee.scr /a 1234", RunModeChangePassword, L"1234"},
    {L"tickabee.scr /A 1234 extra", RunModeChangePassword, L"1234"},
    {L"tickabee.scr /a", RunModeChangePassword, L""},
    {L"\"C:\\My Savers\\tickabee.scr\" /p \"56\"", RunModePreview, L"56"},
};

TEST(RunModeTable, SwitchCharacterChoosesModeAndHandleText)
{
    for (const ModeCase &c : modeCases) {
        WCHAR first[ArgumentChars];
        WCHAR second[ArgumentChars];
        ReadArguments(c.commandLine, first, second);
        RunMode mode = ChooseRunMode(first);
        EXPECT_EQ(mode, c.mode) << std::string(c.commandLine, c.commandLine + wcslen(c.commandLine));
        const WCHAR *text = HandleTextFor(mode, first, second);
        if (c.handleText == NULL)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, c.handleText);
        // The one function start-up calls gives the same.
        SaverCommand command;
        ParseSaverCommandLine(c.commandLine, &command);
        EXPECT_EQ(command.mode, c.mode);
        EXPECT_EQ(command.hasHandleText != FALSE, c.handleText != NULL);
        EXPECT_STREQ(command.handleText, c.handleText != NULL ? c.handleText : L"");
    }
}

TEST(RunModeTable, NoArgumentConfiguresAndOneCharacterRunsTheSaver)
{
    EXPECT_EQ(ChooseRunMode(L""), RunModeConfigure);
    EXPECT_EQ(ChooseRunMode(L"p"), RunModeSaver);
    EXPECT_EQ(ChooseRunMode(L"/"), RunModeSaver);
}

TEST(ReadArguments, CutsLongArgumentsAndIgnoresTheThird)
{
    std::wstring longArgument(300, L'q');
    std::wstring line = L"tickabee.scr " + longArgument + L" second third";
    WCHAR first[ArgumentChars + 4];
    WCHAR second[ArgumentChars + 4];
    for (int i = 0; i < ArgumentChars + 4; ++i)
        first[i] = second[i] = L'#';
    ReadArguments(line.c_str(), first, second);
    EXPECT_EQ(std::wstring(first), std::wstring(259, L'q'));
    EXPECT_STREQ(second, L"second");
    // Both buffers are zero-filled first and nothing lands past them.
    EXPECT_EQ(second[ArgumentChars - 1], L'\0');
    for (int i = ArgumentChars; i < ArgumentChars + 4; ++i) {
        EXPECT_EQ(first[i], L'#');
        EXPECT_EQ(second[i], L'#');
    }
}

TEST(ReadArguments, MissingArgumentsLeaveBuffersEmpty)
{
    WCHAR first[ArgumentChars];
    WCHAR second[ArgumentChars];
    ReadArguments(L"tickabee.scr", first, second);
    EXPECT_STREQ(first, L"");
    EXPECT_STREQ(second, L"");
    ReadArguments(L"tickabee.scr /p", first, second);
    EXPECT_STREQ(first, L"/p");
    EXPECT_STREQ(second, L"");
}

// Handles are unsigned 32-bit numbers: those at or above 0x80000000 are whole handles too.
TEST(HandleNumber, ConvertsAsAnUnsigned32BitNumber)
{
    struct {
        const wchar_t *text;
        DWORD number;
    } cases[] = {
        {L"1234", 1234},       {L"  77", 77},        {L"+12", 12},       {L"-5", 0xFFFFFFFBu},
        {L"12abc", 12},        {L"abc", 0},          {L"", 0},           {L"fig", 0},
        {L"2147483647", 0x7FFFFFFFu}, {L"2147483648", 0x80000000u}, {L"3221291302", 0xC0010126u},
        {L"4294967295", 0xFFFFFFFFu}, {L"4294967296", 0},  {L"99999999999", 0}, {L"-99999999999", 0},
        {L"0x10", 0},          {L"-2147483648", 0x80000000u},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ParseHandleNumber(c.text), c.number) << std::string(c.text, c.text + wcslen(c.text));
    }
    // The handle of a number keeps its 32 bits, sign-extended in a 64-bit program.
    EXPECT_EQ(HandleFromNumber(0x12345u), (HWND)(LONG_PTR)0x12345);
    EXPECT_EQ((LONG_PTR)HandleFromNumber(0x80000000u), (LONG_PTR)(LONG)0x80000000u);
    EXPECT_EQ((DWORD)(ULONG_PTR)HandleFromNumber(0xC0010026u), 0xC0010026u);
}

TEST(HandleNumber, LiveWindowIsKeptAndAnythingElseNamesNone)
{
    HWND window = CreateWindowExA(0, "STATIC", "probe", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(window, nullptr);
    std::wstring text = std::to_wstring((long)(LONG_PTR)window);
    EXPECT_EQ(WindowFromHandleText(text.c_str()), window);
    EXPECT_EQ(WindowFromHandleText((L" " + text + L"xyz").c_str()), window);
    const wchar_t *none[] = {L"", L"0", L"abc", L"-1", L"99999999999"};
    for (const wchar_t *t : none)
        EXPECT_EQ(WindowFromHandleText(t), nullptr) << std::string(t, t + wcslen(t));
    DestroyWindow(window);
    EXPECT_EQ(WindowFromHandleText(text.c_str()), nullptr);
}

// Configure and ChangePassword fall back on the desktop window; a preview has nowhere to go.
TEST(HandleNumber, ParentWindowOfEachModeWithAndWithoutALiveWindow)
{
    HWND window = CreateWindowExA(0, "STATIC", "probe", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(window, nullptr);
    std::wstring live = std::to_wstring((long)(LONG_PTR)window);
    HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(gone, nullptr);
    std::wstring dead = std::to_wstring((long)(LONG_PTR)gone);
    DestroyWindow(gone);
    struct {
        RunMode mode;
        HWND fallback;
    } modes[] = {
        {RunModePreview, NULL},
        {RunModeConfigure, GetDesktopWindow()},
        {RunModeChangePassword, GetDesktopWindow()},
    };
    const std::wstring unusable[] = {L"", L"0", L"abc", L"-1", L"99999999999", dead};
    for (const auto &m : modes) {
        SCOPED_TRACE(m.mode);
        EXPECT_EQ(ParentWindowFor(m.mode, live.c_str()), window);
        for (const std::wstring &text : unusable)
            EXPECT_EQ(ParentWindowFor(m.mode, text.c_str()), m.fallback) << std::string(text.begin(), text.end());
    }
    DestroyWindow(window);
}

// The desktop, or a window as large as the screen, as the preview's parent would give a
// full-screen clock that no input ends: the preview refuses it as it refuses a bad handle.
TEST(HandleNumber, ThePreviewRefusesTheDesktopAndAScreenSizedParent)
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    HWND screenSized = CreateWindowExA(0, "STATIC", "cover", WS_POPUP, 0, 0, width, height, NULL, NULL, NULL, NULL);
    ASSERT_NE(screenSized, nullptr);
    HWND small = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, width - 1, height, NULL, NULL, NULL, NULL);
    ASSERT_NE(small, nullptr);
    std::wstring desktop = std::to_wstring((DWORD)(ULONG_PTR)GetDesktopWindow());
    std::wstring cover = std::to_wstring((DWORD)(ULONG_PTR)screenSized);
    std::wstring narrower = std::to_wstring((DWORD)(ULONG_PTR)small);
    EXPECT_FALSE(PreviewParentUsable(GetDesktopWindow()));
    EXPECT_FALSE(PreviewParentUsable(screenSized));
    EXPECT_TRUE(PreviewParentUsable(small));
    EXPECT_EQ(ParentWindowFor(RunModePreview, desktop.c_str()), nullptr);
    EXPECT_EQ(ParentWindowFor(RunModePreview, cover.c_str()), nullptr);
    EXPECT_EQ(ParentWindowFor(RunModePreview, narrower.c_str()), small);
    // The other modes may be owned by any window, the desktop included.
    EXPECT_EQ(ParentWindowFor(RunModeConfigure, desktop.c_str()), GetDesktopWindow());
    EXPECT_EQ(ParentWindowFor(RunModeConfigure, cover.c_str()), screenSized);
    DestroyWindow(small);
    DestroyWindow(screenSized);
}

// Presses OK in the first message box of this process titled "Tickabee", keeping its text.
struct FatalBoxWatch {
    std::string text;
    bool seen;
    std::wstring wideText;   // the box's text as UTF-16
};

// A string of tests/startup_texts.rc, in several scripts.
const UINT wideTestText = 60000;

DWORD WINAPI AnswerFatalBox(void *parameter)
{
    FatalBoxWatch *watch = (FatalBoxWatch *)parameter;
    HWND box = WaitForProcessWindow(GetCurrentProcessId(), "#32770", "Tickabee", 10000);
    if (box == NULL)
        return 0;
    watch->seen = true;
    watch->text = MessageBoxText(box);
    WCHAR wide[256] = L"";
    GetDlgItemTextW(box, 0xFFFF, wide, ARRAYSIZE(wide));
    watch->wideText = wide;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

// A saver whose window class cannot be registered (the name is taken) says so and fails.
TEST(SaverStart, AWindowThatCannotBeMadeIsFatal)
{
    host.instance = GetModuleHandleA(NULL);
    LoadResourceTexts(host.instance, &host);
    host.runMode = RunModeSaver;
    host.parentWindow = NULL;
    WNDCLASSEXW taken;
    ZeroMemory(&taken, sizeof(taken));
    taken.cbSize = sizeof(taken);
    taken.lpfnWndProc = DefWindowProcW;
    taken.hInstance = host.instance;
    taken.lpszClassName = host.windowClassName;
    ASSERT_NE(RegisterClassExW(&taken), 0);
    FatalBoxWatch watch = {"", false, L""};
    HANDLE answer = CreateThread(NULL, 0, AnswerFatalBox, &watch, 0, NULL);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(RunSaverWindow(host.instance, SW_SHOWNORMAL), 1);
    WaitForSingleObject(answer, 15000);
    CloseHandle(answer);
    EXPECT_TRUE(watch.seen) << "the failure was said";
    EXPECT_EQ(watch.text, "The screen saver could not open its window.");
    UnregisterClassW(host.windowClassName, host.instance);
}

TEST(ResourceTexts, LoadTheFourTexts)
{
    HostState state;
    memset(&state, 0, sizeof(state));
    LoadResourceTexts(GetModuleHandleA(NULL), &state);
    EXPECT_STREQ(state.productName, L"Tickabee");
    EXPECT_STREQ(state.windowClassName, L"TICKABEE");
    EXPECT_STREQ(state.versionText, L"" TICKABEE_VERSION);
    EXPECT_GT(wcslen(state.copyrightText), 10u);
    EXPECT_NE(wcsstr(state.copyrightText, L"Copyright"), nullptr);
}

// The fatal messages come from the string table, word for word.
TEST(ResourceTexts, FatalMessagesAsTheUserReadsThem)
{
    struct {
        UINT id;
        const char *text;
    } cases[] = {
        {IDS_REGISTRY_DAMAGED, "Registry information is damaged. Please reinstall screen saver"},
        {IDS_GDIPLUS_FAILED, "Error loading GDI+ library."},
        {IDS_WINDOW_FAILED, "The screen saver could not open its window."},
        {IDS_NO_PASSWORD_LIBRARY, "File MPR.DLL not found! (This file needed for change password.)"},
        {IDS_NO_PASSWORD_FUNCTION,
         "Function PwdChangePasswordA in file MPR.DLL not fount! (This function needed for change password.)"},
    };
    for (const auto &c : cases) {
        WCHAR text[256];
        LoadResourceTextW(GetModuleHandleA(NULL), c.id, text, ARRAYSIZE(text));
        EXPECT_EQ(std::wstring(text), std::wstring(c.text, c.text + strlen(c.text))) << c.id;
    }
    // A text that does not fit is cut, never written past its buffer.
    WCHAR small[8];
    wmemset(small, L'#', ARRAYSIZE(small));
    LoadResourceTextW(GetModuleHandleA(NULL), IDS_GDIPLUS_FAILED, small, 6);
    EXPECT_STREQ(small, L"Error");
    EXPECT_EQ(small[6], L'#');
}

// A translated string table may hold any character: the texts are loaded and shown in UTF-16,
// and a fatal message reaches its box whole (an 8-bit code page would turn most into "?").
TEST(ResourceTexts, TextsOfAnyLanguageAreShownWhole)
{
    const std::wstring translated = L"Tickabee \x00E4 \x65E5\x672C \x0416 \x03A9";
    WCHAR text[64];
    LoadResourceTextW(GetModuleHandleA(NULL), wideTestText, text, ARRAYSIZE(text));
    EXPECT_EQ(std::wstring(text), translated);
    host.instance = GetModuleHandleA(NULL);
    LoadResourceTexts(host.instance, &host);
    FatalBoxWatch watch = {"", false, L""};
    HANDLE answer = CreateThread(NULL, 0, AnswerFatalBox, &watch, 0, NULL);
    ASSERT_NE(answer, nullptr);
    ShowFatalMessage(wideTestText);
    WaitForSingleObject(answer, 15000);
    CloseHandle(answer);
    EXPECT_TRUE(watch.seen);
    EXPECT_EQ(watch.wideText, translated);
}

}  // namespace
