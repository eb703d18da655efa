// Seeded random command lines against the run-mode table. Each line is built from a
// list of arguments with the platform's quoting rules, out of switches and handle texts
// whose meaning tables below give, so the mode, the handle text, its number and the parent
// window the program derives are known. Raw random lines (quotes and backslashes anywhere)
// must split as the platform splits them, never overrun a buffer, and follow the same
// tables for their mode and handle text.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "host/host.h"
#include "support/test_support.h"

namespace {

enum { GuardChars = 16, GuardChar = 0x5A5A };

struct GuardedArguments {
    WCHAR before[GuardChars];
    WCHAR first[ArgumentChars];
    WCHAR middle[GuardChars];
    WCHAR second[ArgumentChars];
    WCHAR after[GuardChars];
};

bool GuardIntact(const WCHAR *guard)
{
    for (int i = 0; i < GuardChars; ++i)
        if (guard[i] != GuardChar)
            return false;
    return true;
}

std::wstring Cut(const std::wstring &argument)
{
    return argument.substr(0, ArgumentChars - 1);
}

// The switch characters that choose a mode other than Saver: the second character of the
// first argument, whatever comes before or after it.
const struct {
    wchar_t character;
    RunMode mode;
} switchModes[] = {
    {L'a', RunModeChangePassword}, {L'A', RunModeChangePassword}, {L'c', RunModeConfigure},
    {L'C', RunModeConfigure},      {L'p', RunModePreview},        {L'P', RunModePreview},
};

RunMode ExpectedMode(const std::wstring &first)
{
    if (first.empty())
        return RunModeConfigure;   // no argument: the options, as Explorer's Configure verb expects
    for (const auto &entry : switchModes)
        if (first.size() >= 2 && first[1] == entry.character)
            return entry.mode;
    return RunModeSaver;
}

// Where each mode reads its window handle: which argument, from which character on.
const struct {
    RunMode mode;
    int argument;   // 0 the first, 1 the second
    size_t from;
} handleTextPlaces[] = {
    {RunModePreview, 1, 0}, {RunModeChangePassword, 1, 0}, {RunModeConfigure, 0, 3},
};

bool ExpectedHandleText(RunMode mode, const std::wstring &first, const std::wstring &second, std::wstring *text)
{
    for (const auto &place : handleTextPlaces) {
        if (place.mode != mode)
            continue;
        const std::wstring &argument = place.argument == 0 ? first : second;
        *text = argument.size() > place.from ? argument.substr(place.from) : L"";
        return true;
    }
    return false;
}

// Handle texts and the unsigned 32-bit number each one stands for, as window handles are
// numbers: white space and a sign before the digits (a minus keeps the 32 bits of a handle
// printed as a signed number), anything after them; a number past 32 bits stands for none.
struct HandleText {
    std::wstring text;
    DWORD number;
};

std::vector<HandleText> HandleTexts(HWND live)
{
    DWORD liveNumber = (DWORD)(ULONG_PTR)live;
    std::wstring liveText = std::to_wstring(liveNumber);
    return {
        {L"1234", 1234}, {L"0", 0}, {L"007", 7}, {L"-", 0}, {L"+", 0}, {L" ", 0}, {L"\t", 0}, {L"", 0},
        {L"abc", 0}, {L":", 0}, {L"12x", 12}, {L"  -5", 0xFFFFFFFBu}, {L"+42", 42}, {L"\t 9 8", 9}, {L"\"3", 0},
        {L"5\\6", 5}, {L"\\", 0}, {L"2147483647", 0x7FFFFFFFu}, {L"2147483648", 0x80000000u},
        {L"4294967295", 0xFFFFFFFFu}, {L"4294967296", 0},
        {L"-2147483648", 0x80000000u}, {L"-2147483649", 0x7FFFFFFFu}, {L"99999999999999999999", 0},
        {L"-99999999999999999999", 0}, {L"\x00E9" L"12", 0}, {L"\x4E2D\x6587", 0}, {L"\xD83D\xDE00", 0},
        {liveText, liveNumber}, {L" " + liveText + L"zz", liveNumber}, {L"+" + liveText, liveNumber},
        // Past the 259-character cut: still all digits, far past 32 bits: none.
        {std::wstring(300, L'7'), 0},
    };
}

// A number that names no live window: the desktop window, except in Preview, which has none
// (and takes no window it may not be a child of).
HWND ExpectedWindow(RunMode mode, DWORD number)
{
    HWND window = HandleFromNumber(number);
    if (number == 0 || !IsWindow(window))
        return mode == RunModePreview ? NULL : GetDesktopWindow();
    if (mode == RunModePreview && !PreviewParentUsable(window))
        return NULL;
    return window;
}

// Quotes one argument so that the platform's splitting gives it back unchanged:
// backslashes are doubled only before a quote and before the closing quote.
std::wstring QuoteArgument(const std::wstring &argument)
{
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            out.append(2 * backslashes + 1, L'\\');
            out.push_back(L'"');
        } else {
            out.append(backslashes, L'\\');
            out.push_back(c);
        }
        backslashes = 0;
    }
    out.append(2 * backslashes, L'\\');
    out.push_back(L'"');
    return out;
}

// A command line's arguments, and the number its handle text stands for (from the table of
// handle texts: the mode's argument is one of them, or missing, which reads as empty).
struct MadeArguments {
    std::vector<std::wstring> arguments;
    DWORD number;
};

class LineMaker {
public:
    LineMaker(unsigned seed, HWND liveWindow) : random(seed), handleTexts(HandleTexts(liveWindow))
    {
        liveHandle = std::to_wstring((long)(LONG_PTR)liveWindow);
    }

    int Uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

    MadeArguments Arguments()
    {
        MadeArguments made;
        made.number = 0;
        int count = Uniform(0, 4);
        const HandleText &handle = handleTexts[Uniform(0, (int)handleTexts.size() - 1)];
        RunMode mode = RunModeSaver;
        for (int i = 0; i < count; ++i) {
            if (i == 0) {
                made.arguments.push_back(SwitchArgument(handle, &mode));
            } else if (i == 1 && (mode == RunModePreview || mode == RunModeChangePassword)) {
                made.arguments.push_back(handle.text);
            } else {
                made.arguments.push_back(Piece());
            }
        }
        // The handle text is the table's, except where the mode's argument is missing (an empty
        // first argument is Configure without a handle).
        bool emptyFirst = count == 0 || made.arguments[0].empty();
        bool handleGiven = !emptyFirst && ((mode == RunModeConfigure && count >= 1) || count >= 2);
        if (mode != RunModeSaver && handleGiven)
            made.number = handle.number;
        return made;
    }

    std::wstring Encode(const std::vector<std::wstring> &arguments)
    {
        std::wstring line = L"tickabee.scr";
        for (const std::wstring &argument : arguments) {
            line += Separator();
            bool plain = !argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos;
            line += plain && Uniform(0, 1) == 0 ? argument : QuoteArgument(argument);
        }
        if (Uniform(0, 3) == 0)
            line += Separator();
        return line;
    }

    // Anything at all after the program name: unbalanced quotes, runs of backslashes.
    std::wstring RawLine()
    {
        static const wchar_t alphabet[] = L"\"\\ \t/-:cCpPaAsx0123456789+-";
        static const wchar_t noGaps[] = L"\"\\/-:cCpPaAsx0123456789+-";
        std::wstring line = L"tickabee.scr ";
        int length = Uniform(0, 40);
        for (int i = 0; i < length; ++i)
            line.push_back(alphabet[Uniform(0, ARRAYSIZE(alphabet) - 2)]);
        if (Uniform(0, 3) == 0) {
            // A long run without white space outside quotes: an argument past the 259-character cut.
            int run = Uniform(250, 400);
            for (int i = 0; i < run; ++i)
                line.push_back(noGaps[Uniform(0, ARRAYSIZE(noGaps) - 2)]);
        }
        return line;
    }

private:
    std::wstring Separator()
    {
        std::wstring gap;
        int count = Uniform(1, 3);
        for (int i = 0; i < count; ++i)
            gap.push_back(Uniform(0, 3) == 0 ? L'\t' : L' ');
        return gap;
    }

    // A first argument: empty, a lead character alone, or a lead and a switch character
    // followed by more. A Configure switch carries `handle` after one more character, where
    // its handle text starts; *mode is what the switch chooses.
    std::wstring SwitchArgument(const HandleText &handle, RunMode *mode)
    {
        static const wchar_t leads[] = L"/-x \\\"";
        static const wchar_t switches[] = L"aAcCpPsSx:\"\\ 1";
        *mode = RunModeSaver;
        int shape = Uniform(0, 9);
        if (shape == 0) {
            *mode = RunModeConfigure;
            return L"";
        }
        std::wstring argument(1, leads[Uniform(0, ARRAYSIZE(leads) - 2)]);
        if (shape == 1)
            return argument;
        argument.push_back(switches[Uniform(0, ARRAYSIZE(switches) - 2)]);
        *mode = ExpectedMode(argument);
        if (*mode == RunModeConfigure) {
            argument.push_back(Uniform(0, 2) == 0 ? L'x' : L':');
            return argument + handle.text;
        }
        if (Uniform(0, 1) == 0)
            argument.push_back(Uniform(0, 2) == 0 ? L'x' : L':');
        return argument + Piece();
    }

    std::wstring Piece()
    {
        static const wchar_t *const parts[] = {
            L"0", L"1234", L"-", L"+", L" ", L"\t", L"\"", L"\\", L"\\\\", L"abc", L":",
            L"2147483647", L"2147483648", L"-2147483648", L"-2147483649", L"99999999999999999999",
            L"\x00E9", L"\x4E2D\x6587", L"\xD83D\xDE00", L"007", L"12x", L"  -5"};
        std::wstring piece;
        int count = Uniform(0, 4);
        for (int i = 0; i < count; ++i) {
            if (Uniform(0, 5) == 0)
                piece += liveHandle;
            else
                piece += parts[Uniform(0, ARRAYSIZE(parts) - 1)];
        }
        if (Uniform(0, 12) == 0)
            piece.append(Uniform(240, 320), (wchar_t)L'0' + Uniform(0, 9));   // past the 259-character cut
        return piece;
    }

    std::mt19937 random;
    std::vector<HandleText> handleTexts;
    std::wstring liveHandle;
};

struct Derived {
    std::wstring first;
    std::wstring second;
    RunMode mode;
    bool hasHandleText;
    std::wstring handleText;
    DWORD number;
    HWND window;
};

// The program's own road from a command line to a mode and a window.
::testing::AssertionResult Derive(const std::wstring &line, Derived *out)
{
    GuardedArguments buffers;
    for (WCHAR &c : buffers.before) c = GuardChar;
    for (WCHAR &c : buffers.middle) c = GuardChar;
    for (WCHAR &c : buffers.after) c = GuardChar;
    for (WCHAR &c : buffers.first) c = GuardChar;
    for (WCHAR &c : buffers.second) c = GuardChar;
    ReadArguments(line.c_str(), buffers.first, buffers.second);
    if (!GuardIntact(buffers.before) || !GuardIntact(buffers.middle) || !GuardIntact(buffers.after))
        return ::testing::AssertionFailure() << "write outside the argument buffers";
    if (wcsnlen(buffers.first, ArgumentChars) >= ArgumentChars
        || wcsnlen(buffers.second, ArgumentChars) >= ArgumentChars)
        return ::testing::AssertionFailure() << "an argument buffer is not terminated";
    out->first = buffers.first;
    out->second = buffers.second;
    // The rest as start-up reads it.
    SaverCommand command;
    ParseSaverCommandLine(line.c_str(), &command);
    out->mode = command.mode;
    out->hasHandleText = command.hasHandleText != FALSE;
    out->handleText = command.handleText;
    out->number = command.hasHandleText ? ParseHandleNumber(command.handleText) : 0;
    out->window = command.hasHandleText ? ParentWindowFor(out->mode, command.handleText) : NULL;
    return ::testing::AssertionSuccess();
}

std::string Printable(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text.substr(0, 120))
        out.push_back(c >= 0x20 && c < 0x7F ? (char)c : '?');
    return out;
}

// The window the number names, as start-up chose it. Under Wine a small number can name
// another program's window (the index part of its handle), and other programs of the session
// open and close windows meanwhile: a mismatch is looked at once more before it counts.
void ExpectWindowOf(RunMode mode, const Derived &derived)
{
    HWND derivedWindow = derived.window;
    HWND expected = ExpectedWindow(mode, derived.number);
    if (derivedWindow != expected) {
        derivedWindow = ParentWindowFor(mode, derived.handleText.c_str());
        expected = ExpectedWindow(mode, derived.number);
    }
    EXPECT_EQ(derivedWindow, expected);
}

// The arguments, the mode and the handle text follow the tables; the number does where the
// line was made of the table's handle texts (numberKnown).
void ExpectTableReading(const std::wstring &line, const std::wstring &first, const std::wstring &second,
                        const Derived &derived, bool numberKnown, DWORD number)
{
    SCOPED_TRACE("line: " + Printable(line));
    EXPECT_EQ(derived.first, Cut(first));
    EXPECT_EQ(derived.second, Cut(second));
    RunMode mode = ExpectedMode(Cut(first));
    EXPECT_EQ(derived.mode, mode);
    std::wstring text;
    bool hasText = ExpectedHandleText(mode, Cut(first), Cut(second), &text);
    EXPECT_EQ(derived.hasHandleText, hasText);
    if (hasText) {
        EXPECT_EQ(derived.handleText, text);
        if (numberKnown) {
            EXPECT_EQ(derived.number, number) << Printable(text);
        }
        ExpectWindowOf(mode, derived);
    }
}

class RandomCommandLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A live window whose handle the generator puts into some arguments.
        live = CreateWindowExA(0, "STATIC", "target", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
        ASSERT_NE(live, (HWND)NULL);
    }
    void TearDown() override
    {
        DestroyWindow(live);
    }
    HWND live = NULL;
};

TEST_F(RandomCommandLines, ModeHandleTextAndWindowFollowTheTable)
{
    const unsigned seed = 4242;
    LineMaker maker(seed, live);
    int modes[4] = {0, 0, 0, 0};
    int liveHits = 0;
    for (int round = 0; round < 4000; ++round) {
        MadeArguments made = maker.Arguments();
        const std::vector<std::wstring> &arguments = made.arguments;
        std::wstring line = maker.Encode(arguments);
        std::wstring first = arguments.size() > 0 ? arguments[0] : L"";
        std::wstring second = arguments.size() > 1 ? arguments[1] : L"";
        Derived derived;
        ASSERT_TRUE(Derive(line, &derived)) << "seed " << seed << " round " << round;
        ExpectTableReading(line, first, second, derived, true, made.number);
        modes[derived.mode]++;
        if (derived.window == live)
            ++liveHits;
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << " round " << round;
            break;
        }
    }
    // Every mode, and the live window, were really reached.
    for (int count : modes)
        EXPECT_GT(count, 100);
    EXPECT_GT(liveHits, 20);
}

TEST_F(RandomCommandLines, RawLinesSplitAsThePlatformSplitsAndStayInTheirBuffers)
{
    const unsigned seed = 90210;
    LineMaker maker(seed, live);
    int longArguments = 0;
    for (int round = 0; round < 3000; ++round) {
        std::wstring line = maker.RawLine();
        int count = 0;
        LPWSTR *split = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(split, (LPWSTR *)NULL);
        std::wstring first = count > 1 ? split[1] : L"";
        std::wstring second = count > 2 ? split[2] : L"";
        LocalFree(split);
        if (first.size() >= ArgumentChars || second.size() >= ArgumentChars)
            ++longArguments;
        Derived derived;
        ASSERT_TRUE(Derive(line, &derived)) << "seed " << seed << " round " << round;
        ExpectTableReading(line, first, second, derived, false, 0);
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << " round " << round;
            break;
        }
    }
    EXPECT_GT(longArguments, 50);
}

}  // namespace
