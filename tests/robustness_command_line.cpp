// Seeded random command lines against the run-mode table. Each line is built from a
// list of arguments with the platform's quoting rules, so the arguments are known;
// the mode, the handle text and the parent window the program derives must be what a
// reading of the table of our own gives. Raw random lines (quotes and backslashes
// anywhere) must split as the platform splits them and never overrun a buffer.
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

// The table, read on its own: the second character chooses.
RunMode ExpectedMode(const std::wstring &first)
{
    if (first.size() < 2)
        return RunModeSaver;
    switch (first[1]) {
    case L'a': case L'A': return RunModeChangePassword;
    case L'c': case L'C': return RunModeConfigure;
    case L'p': case L'P': return RunModePreview;
    default:              return RunModeSaver;
    }
}

bool ExpectedHandleText(RunMode mode, const std::wstring &first, const std::wstring &second, std::wstring *text)
{
    switch (mode) {
    case RunModePreview:
    case RunModeChangePassword:
        *text = second;
        return true;
    case RunModeConfigure:
        *text = first.size() > 3 ? first.substr(3) : L"";
        return true;
    default:
        return false;
    }
}

// wcstol in base 10 over the characters the generator uses: white space, a sign,
// ASCII digits, clamped to the range of long.
long ExpectedNumber(const std::wstring &text)
{
    size_t i = 0;
    while (i < text.size() && wcschr(L" \t\n\v\f\r", text[i]) != NULL && text[i] != L'\0')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    bool clamped = false;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > (long long)LONG_MAX + 1) {
            clamped = true;
            value = (long long)LONG_MAX + 1;
        }
    }
    if (negative) {
        value = -value;
        if (clamped || value < LONG_MIN)
            value = LONG_MIN;
    } else if (clamped || value > LONG_MAX) {
        value = LONG_MAX;
    }
    return (long)value;
}

// A number that names no live window: the desktop window, except in Preview, which has none.
HWND ExpectedWindow(RunMode mode, long number)
{
    HWND window = (HWND)(LONG_PTR)number;
    if (number == 0 || !IsWindow(window))
        return mode == RunModePreview ? NULL : GetDesktopWindow();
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

class LineMaker {
public:
    LineMaker(unsigned seed, HWND liveWindow) : random(seed)
    {
        liveHandle = std::to_wstring((long)(LONG_PTR)liveWindow);
    }

    int Uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

    std::vector<std::wstring> Arguments()
    {
        std::vector<std::wstring> arguments;
        int count = Uniform(0, 4);
        for (int i = 0; i < count; ++i)
            arguments.push_back(i == 0 ? SwitchArgument() : Piece());
        return arguments;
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

    std::wstring SwitchArgument()
    {
        static const wchar_t leads[] = L"/-x \\\"";
        static const wchar_t switches[] = L"aAcCpPsSx:\"\\ 1";
        int shape = Uniform(0, 9);
        if (shape == 0)
            return L"";
        std::wstring argument(1, leads[Uniform(0, ARRAYSIZE(leads) - 2)]);
        if (shape == 1)
            return argument;
        argument.push_back(switches[Uniform(0, ARRAYSIZE(switches) - 2)]);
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
    std::wstring liveHandle;
};

struct Derived {
    std::wstring first;
    std::wstring second;
    RunMode mode;
    bool hasHandleText;
    std::wstring handleText;
    long number;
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
    out->mode = ChooseRunMode(buffers.first);
    const WCHAR *text = HandleTextFor(out->mode, buffers.first, buffers.second);
    out->hasHandleText = text != NULL;
    out->handleText = text != NULL ? text : L"";
    out->number = text != NULL ? ParseHandleNumber(text) : 0;
    out->window = text != NULL ? ParentWindowFor(out->mode, text) : NULL;
    return ::testing::AssertionSuccess();
}

std::string Printable(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text.substr(0, 120))
        out.push_back(c >= 0x20 && c < 0x7F ? (char)c : '?');
    return out;
}

void ExpectTableReading(const std::wstring &line, const std::wstring &first, const std::wstring &second,
                        const Derived &derived)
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
        long number = ExpectedNumber(text);
        EXPECT_EQ(derived.number, number) << Printable(text);
        EXPECT_EQ(derived.window, ExpectedWindow(mode, number));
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
        std::vector<std::wstring> arguments = maker.Arguments();
        std::wstring line = maker.Encode(arguments);
        std::wstring first = arguments.size() > 0 ? arguments[0] : L"";
        std::wstring second = arguments.size() > 1 ? arguments[1] : L"";
        Derived derived;
        ASSERT_TRUE(Derive(line, &derived)) << "seed " << seed << " round " << round;
        ExpectTableReading(line, first, second, derived);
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
        ExpectTableReading(line, first, second, derived);
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << " round " << round;
            break;
        }
    }
    EXPECT_GT(longArguments, 50);
}

}  // namespace
