// The settings record against the (Wine) registry: defaults, loading each value on
// its own, saving whole fields, and reading the install folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/picture_cycle.h"
#include "settings/setting_values.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace {

class SettingsRegistry : public CleanRegistryTest {};

std::wstring Repeat(wchar_t c, size_t count)
{
    return std::wstring(count, c);
}

// A zero-filled record holding the defaults.
Settings DefaultRecord()
{
    Settings s;
    memset(&s, 0, sizeof(s));
    SetDefaultSettings(&s);
    return s;
}

void ExpectDefaults(const Settings &s)
{
    EXPECT_STREQ(s.fileBack, L"31.bmp");
    EXPECT_STREQ(s.fileDial, L"01.bmp");
    EXPECT_STREQ(s.text, L"Hello Baby!");
    EXPECT_EQ(s.baseColor, 0xFF8000u);
    EXPECT_EQ(s.monitors, (DWORD)MonitorsEvery);
    EXPECT_EQ(s.shift, (DWORD)ShiftMove);
    EXPECT_EQ(s.dimAfter, 0u);
    EXPECT_EQ(s.changeEvery, 0u);
    EXPECT_EQ(s.changeOwnOnly, (DWORD)ChangeOwnOnly);
    EXPECT_EQ(s.showDate, (DWORD)DateHidden);
    EXPECT_EQ(s.showHomePage, (DWORD)HomePageShown);
    EXPECT_EQ(s.style, (DWORD)StyleDial);
    EXPECT_EQ(s.dialSize, (DWORD)DialMedium);
    EXPECT_EQ(s.wallpaperFit, (DWORD)WallpaperTile);
}

TEST(SettingsDefaults, SetDefaultSettingsWritesTheDefaultsAndKeepsTheFolder)
{
    Settings s;
    memset(&s, 0x55, sizeof(s));
    s.installFolder[0] = L'C';
    s.installFolder[1] = L'\0';
    SetDefaultSettings(&s);
    ExpectDefaults(s);
    EXPECT_STREQ(s.installFolder, L"C");
}

struct StringCase {
    const char *name;
    std::wstring data;    // bytes stored are data's characters, with a null when terminated
    bool terminated;
    BOOL accepted;
    std::wstring expected;
};

class CopyRegistryStringCases : public ::testing::TestWithParam<StringCase> {};

TEST_P(CopyRegistryStringCases, CutsAndTerminatesInsideTheBuffer)
{
    const StringCase &c = GetParam();
    std::wstring bytes = c.data;
    if (c.terminated)
        bytes.push_back(L'\0');
    WCHAR destination[SettingsTextChars + 8];
    for (WCHAR &w : destination)
        w = L'#';
    BOOL result = CopyRegistryString((const BYTE *)bytes.data(), (DWORD)(bytes.size() * sizeof(WCHAR)), destination);
    EXPECT_EQ(result, c.accepted);
    if (c.accepted) {
        EXPECT_EQ(std::wstring(destination), c.expected);
    } else {
        EXPECT_EQ(destination[0], L'#');
    }
    // Never a write past the field.
    for (int i = SettingsTextChars; i < SettingsTextChars + 8; ++i)
        EXPECT_EQ(destination[i], L'#');
}

INSTANTIATE_TEST_SUITE_P(
    Values, CopyRegistryStringCases,
    ::testing::Values(
        StringCase{"short", L"abc", true, TRUE, L"abc"},
        StringCase{"empty", L"", true, TRUE, L""},
        StringCase{"no_bytes", L"", false, TRUE, L""},
        StringCase{"unterminated_short", L"abcde", false, TRUE, L"abcde"},
        StringCase{"longest", Repeat(L'x', 259), true, TRUE, Repeat(L'x', 259)},
        StringCase{"unterminated_full", Repeat(L'y', 260), false, TRUE, Repeat(L'y', 259)},
        StringCase{"too_long", Repeat(L'z', 260), true, FALSE, L""},
        StringCase{"stops_at_first_null", std::wstring(L"ab\0cd", 5), true, TRUE, L"ab"}),
    [](const ::testing::TestParamInfo<StringCase> &info) { return std::string(info.param.name); });

struct TrimCase {
    const wchar_t *in;
    const wchar_t *out;
};

TEST(TrimInstallPath, RemovesOneTrailingBackslash)
{
    const TrimCase cases[] = {
        {L"C:\\Tickabee\\", L"C:\\Tickabee"},
        {L"C:\\Tickabee", L"C:\\Tickabee"},
        {L"C:\\Tickabee\\\\", L"C:\\Tickabee\\"},
        {L"\\", L""},
        {L"", L""},
    };
    for (const TrimCase &c : cases) {
        WCHAR path[SettingsTextChars];
        wcscpy(path, c.in);
        TrimInstallPath(path);
        EXPECT_STREQ(path, c.out) << "input " << std::wstring(c.in).size() << " chars";
    }
}

struct InstallCase {
    const char *name;
    DWORD type;
    std::wstring data;
    bool terminated;
    int result;
    std::wstring folder;
};

class ReadInstallFolderCases : public SettingsRegistry, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(ReadInstallFolderCases, ReadsTheValueOrLeavesTheDestination)
{
    const InstallCase &c = GetParam();
    std::wstring bytes = c.data;
    if (c.terminated)
        bytes.push_back(L'\0');
    SetInstallPathRaw(c.type, bytes.data(), (DWORD)(bytes.size() * sizeof(WCHAR)));
    WCHAR destination[SettingsTextChars];
    wcscpy(destination, L"untouched");
    EXPECT_EQ(ReadInstallFolder(destination), c.result);
    EXPECT_EQ(std::wstring(destination), c.result ? c.folder : std::wstring(L"untouched"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadInstallFolderCases,
    ::testing::Values(
        InstallCase{"plain", REG_SZ, L"C:\\Program Files\\Tickabee", true, 1, L"C:\\Program Files\\Tickabee"},
        InstallCase{"one_backslash", REG_SZ, L"C:\\Tickabee\\", true, 1, L"C:\\Tickabee"},
        InstallCase{"two_backslashes", REG_SZ, L"C:\\Tickabee\\\\", true, 1, L"C:\\Tickabee\\"},
        InstallCase{"drive_root", REG_SZ, L"E:\\", true, 1, L"E:"},
        InstallCase{"share", REG_SZ, L"\\\\school\\savers\\Tickabee", true, 1, L"\\\\school\\savers\\Tickabee"},
        InstallCase{"forward_slashes", REG_SZ, L"c:/Tickabee", true, 1, L"c:/Tickabee"},
        // Each of these would name a folder that depends on the current drive or folder.
        InstallCase{"only_backslash", REG_SZ, L"\\", true, 0, L""},
        InstallCase{"empty", REG_SZ, L"", true, 0, L""},
        InstallCase{"relative", REG_SZ, L"Tickabee", true, 0, L""},
        InstallCase{"current_drive_root", REG_SZ, L"\\Tickabee", true, 0, L""},
        InstallCase{"drive_relative", REG_SZ, L"C:Tickabee", true, 0, L""},
        InstallCase{"no_server", REG_SZ, L"\\\\\\share", true, 0, L""},
        InstallCase{"dot", REG_SZ, L".\\Tickabee", true, 0, L""},
        InstallCase{"longest", REG_SZ, L"C:\\" + Repeat(L'a', 256), true, 1, L"C:\\" + Repeat(L'a', 256)},
        InstallCase{"longest_relative", REG_SZ, Repeat(L'a', 259), true, 0, L""},
        InstallCase{"unterminated_short", REG_SZ, L"D:\\Saver", false, 1, L"D:\\Saver"},
        InstallCase{"too_long", REG_SZ, Repeat(L'c', 300), true, 0, L""},
        InstallCase{"expand_sz", REG_EXPAND_SZ, L"%ProgramFiles%\\Tickabee", true, 0, L""},
        InstallCase{"dword", REG_DWORD, L"ab", false, 0, L""},
        InstallCase{"binary", REG_BINARY, L"C:\\Tickabee", true, 0, L""}),
    [](const ::testing::TestParamInfo<InstallCase> &info) { return std::string(info.param.name); });

// A full 520-byte value without a terminator: Windows hands it over as it is and it
// is cut to 259 characters; Wine's registry refuses it as too long for the buffer.
// Either way nothing past the buffer is read and the result is a terminated string.
TEST_F(SettingsRegistry, UnterminatedFullValueIsCutOrRefused)
{
    std::wstring full = L"C:\\" + std::wstring(257, L'b');
    SetInstallPathRaw(REG_SZ, full.data(), 520);
    WCHAR destination[SettingsTextChars] = L"untouched";
    if (ReadInstallFolder(destination))
        EXPECT_EQ(std::wstring(destination), L"C:\\" + std::wstring(256, L'b'));
    else
        EXPECT_STREQ(destination, L"untouched");

    SetUserValueRaw(L"text", REG_SZ, full.data(), 520);
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    std::wstring text = s.text;
    EXPECT_TRUE(text == full.substr(0, 259) || text == L"Hello Baby!");
}

TEST_F(SettingsRegistry, ReadInstallFolderFailsWithoutKeyOrValue)
{
    WCHAR destination[SettingsTextChars] = L"untouched";
    EXPECT_EQ(ReadInstallFolder(destination), 0);
    // The key alone, without the value.
    SetInstallPathRaw(REG_SZ, L"x", 4);
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, settingsKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegDeleteValueW(key, installPathValueName);
    RegCloseKey(key);
    EXPECT_EQ(ReadInstallFolder(destination), 0);
    EXPECT_STREQ(destination, L"untouched");
}

TEST_F(SettingsRegistry, LoadWithoutKeyGivesDefaults)
{
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    ExpectDefaults(s);
}

struct ValueCase {
    const char *name;
    const wchar_t *valueName;
    DWORD type;
    std::wstring data;     // for REG_DWORD cases, the first two characters carry the 4 bytes
    bool terminated;
    bool taken;            // the field takes the value; otherwise it keeps its default
    std::wstring expected; // the string field after loading, when taken
};

class LoadValueCases : public SettingsRegistry, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(LoadValueCases, EachValueStandsOnItsOwn)
{
    const ValueCase &c = GetParam();
    std::wstring bytes = c.data;
    if (c.terminated)
        bytes.push_back(L'\0');
    SetUserValueRaw(c.valueName, c.type, bytes.data(), (DWORD)(bytes.size() * sizeof(WCHAR)));
    // A good value beside it is always taken.
    const wchar_t *other = wcscmp(c.valueName, L"text") == 0 ? L"fileDial" : L"text";
    SetUserValueRaw(other, REG_SZ, L"other", sizeof(L"other"));

    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);

    Settings defaults;
    memset(&defaults, 0, sizeof(defaults));
    SetDefaultSettings(&defaults);
    const WCHAR *field = s.text;
    const WCHAR *fallback = defaults.text;
    if (wcscmp(c.valueName, L"fileBack") == 0) {
        field = s.fileBack;
        fallback = defaults.fileBack;
    } else if (wcscmp(c.valueName, L"fileDial") == 0) {
        field = s.fileDial;
        fallback = defaults.fileDial;
    }
    if (wcscmp(c.valueName, L"baseColor") == 0) {
        EXPECT_EQ(s.baseColor, c.taken ? *(const DWORD *)bytes.data() : 0xFF8000u);
    } else {
        EXPECT_EQ(std::wstring(field), c.taken ? c.expected : std::wstring(fallback));
        EXPECT_EQ(s.baseColor, 0xFF8000u);
    }
    EXPECT_STREQ(wcscmp(other, L"text") == 0 ? s.text : s.fileDial, L"other");
}

const std::wstring blueColor(L"\x1234\x0056", 2);   // 0x00561234 as two UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Values, LoadValueCases,
    ::testing::Values(
        ValueCase{"text_taken", L"text", REG_SZ, L"Good morning", true, true, L"Good morning"},
        ValueCase{"text_empty", L"text", REG_SZ, L"", true, true, L""},
        ValueCase{"text_longest", L"text", REG_SZ, Repeat(L't', 259), true, true, Repeat(L't', 259)},
        ValueCase{"text_too_long", L"text", REG_SZ, Repeat(L't', 260), true, false, L""},
        ValueCase{"text_unterminated", L"text", REG_SZ, L"Tick", false, true, L"Tick"},
        ValueCase{"text_expand_sz", L"text", REG_EXPAND_SZ, L"Hi", true, false, L""},
        ValueCase{"text_dword", L"text", REG_DWORD, blueColor, false, false, L""},
        ValueCase{"fileBack_taken", L"fileBack", REG_SZ, L"stars.png", true, true, L"stars.png"},
        ValueCase{"fileBack_binary", L"fileBack", REG_BINARY, L"stars.png", true, false, L""},
        ValueCase{"fileDial_taken", L"fileDial", REG_SZ, L"bee.jpg", true, true, L"bee.jpg"},
        ValueCase{"fileDial_too_long", L"fileDial", REG_SZ, Repeat(L'f', 400), true, false, L""},
        ValueCase{"color_taken", L"baseColor", REG_DWORD, blueColor, false, true, L""},
        ValueCase{"color_as_string", L"baseColor", REG_SZ, L"255", true, false, L""},
        ValueCase{"color_too_long", L"baseColor", REG_DWORD, L"abcdef", false, false, L""},
        ValueCase{"color_binary", L"baseColor", REG_BINARY, blueColor, false, false, L""},
        // A REG_DWORD of any size but 4 bytes is no colour: the default stays, as for "monitors".
        ValueCase{"color_empty_dword", L"baseColor", REG_DWORD, L"", false, false, L""},
        ValueCase{"color_two_byte_dword", L"baseColor", REG_DWORD, L"\x1234", false, false, L""}),
    [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

struct MonitorsCase {
    const char *name;
    bool present;
    DWORD type;
    std::vector<BYTE> data;
    DWORD expected;
};

std::vector<BYTE> Dword(DWORD value)
{
    return std::vector<BYTE>((const BYTE *)&value, (const BYTE *)&value + sizeof(value));
}

class MonitorsValueCases : public SettingsRegistry, public ::testing::WithParamInterface<MonitorsCase> {};

// Only a 4-byte REG_DWORD of exactly 1 keeps the clock to the main monitor; the other
// values beside it are taken whatever this one holds.
TEST_P(MonitorsValueCases, OnlyOneMeansTheMainMonitorAlone)
{
    const MonitorsCase &c = GetParam();
    if (c.present)
        SetUserValueRaw(L"monitors", c.type, c.data.data(), (DWORD)c.data.size());
    SetUserValueRaw(L"text", REG_SZ, L"other", sizeof(L"other"));
    SetUserValueRaw(L"fileBack", REG_SZ, L"sky.png", sizeof(L"sky.png"));
    SetUserValueRaw(L"fileDial", REG_SZ, L"bee.jpg", sizeof(L"bee.jpg"));
    DWORD color = 0x123456;
    SetUserValueRaw(L"baseColor", REG_DWORD, &color, sizeof(color));

    for (BYTE fill : {(BYTE)0x00, (BYTE)0x01, (BYTE)0x55}) {
        Settings s;
        memset(&s, fill, sizeof(s));
        LoadSettings(&s);
        EXPECT_EQ(s.monitors, c.expected) << "record filled with " << (int)fill;
        EXPECT_STREQ(s.text, L"other");
        EXPECT_STREQ(s.fileBack, L"sky.png");
        EXPECT_STREQ(s.fileDial, L"bee.jpg");
        EXPECT_EQ(s.baseColor, 0x123456u);
    }
}

const std::vector<BYTE> oneAsText((const BYTE *)L"1", (const BYTE *)L"1" + sizeof(L"1"));

INSTANTIATE_TEST_SUITE_P(
    Values, MonitorsValueCases,
    ::testing::Values(
        MonitorsCase{"missing", false, REG_NONE, {}, MonitorsEvery},
        MonitorsCase{"zero", true, REG_DWORD, Dword(0), MonitorsEvery},
        MonitorsCase{"one", true, REG_DWORD, Dword(1), MonitorsMainOnly},
        MonitorsCase{"two", true, REG_DWORD, Dword(2), MonitorsEvery},
        MonitorsCase{"all_bits", true, REG_DWORD, Dword(0xFFFFFFFF), MonitorsEvery},
        MonitorsCase{"high_bit_and_one", true, REG_DWORD, Dword(0x80000001), MonitorsEvery},
        MonitorsCase{"one_as_string", true, REG_SZ, oneAsText, MonitorsEvery},
        MonitorsCase{"one_as_binary", true, REG_BINARY, Dword(1), MonitorsEvery},
        MonitorsCase{"one_big_endian", true, REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, MonitorsEvery},
        MonitorsCase{"one_as_qword", true, REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, MonitorsEvery},
        MonitorsCase{"one_too_short", true, REG_DWORD, {1, 0}, MonitorsEvery},
        MonitorsCase{"one_too_long", true, REG_DWORD, {1, 0, 0, 0, 0}, MonitorsEvery},
        MonitorsCase{"empty_dword", true, REG_DWORD, {}, MonitorsEvery},
        MonitorsCase{"one_as_none", true, REG_NONE, Dword(1), MonitorsEvery}),
    [](const ::testing::TestParamInfo<MonitorsCase> &info) { return std::string(info.param.name); });

// "shift" and "dimAfter": a 4-byte REG_DWORD each, anything else their defaults (the picture
// moves; it never dims). shift: 0 alone keeps the picture still; dimAfter: 1 to 1440 minutes.
struct DwordSettingCase {
    const char *name;
    const wchar_t *valueName;
    bool present;
    DWORD type;
    std::vector<BYTE> data;
    DWORD expected;
};

DWORD LoadedDword(const Settings &s, const wchar_t *valueName)
{
    if (wcscmp(valueName, L"shift") == 0)
        return s.shift;
    if (wcscmp(valueName, L"changeEvery") == 0)
        return s.changeEvery;
    if (wcscmp(valueName, L"changeOwnOnly") == 0)
        return s.changeOwnOnly;
    if (wcscmp(valueName, L"showDate") == 0)
        return s.showDate;
    if (wcscmp(valueName, L"showHomePage") == 0)
        return s.showHomePage;
    if (wcscmp(valueName, L"style") == 0)
        return s.style;
    if (wcscmp(valueName, L"dialSize") == 0)
        return s.dialSize;
    if (wcscmp(valueName, L"wallpaperFit") == 0)
        return s.wallpaperFit;
    return s.dimAfter;
}

class DwordSettingCases : public SettingsRegistry, public ::testing::WithParamInterface<DwordSettingCase> {};

TEST_P(DwordSettingCases, OnlyAFourByteDwordInRangeIsTaken)
{
    const DwordSettingCase &c = GetParam();
    if (c.present)
        SetUserValueRaw(c.valueName, c.type, c.data.data(), (DWORD)c.data.size());
    DWORD one = MonitorsMainOnly;
    SetUserValueRaw(L"monitors", REG_DWORD, &one, sizeof(one));
    for (BYTE fill : {(BYTE)0x00, (BYTE)0x01, (BYTE)0x55}) {
        Settings s;
        memset(&s, fill, sizeof(s));
        LoadSettings(&s);
        EXPECT_EQ(LoadedDword(s, c.valueName), c.expected) << "record filled with " << (int)fill;
        EXPECT_EQ(s.monitors, (DWORD)MonitorsMainOnly) << "the value beside it stands";
    }
    // What was loaded is what a save writes back.
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    ASSERT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);
    DWORD type = REG_NONE;
    std::vector<BYTE> stored;
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE data[16];
    DWORD size = sizeof(data);
    EXPECT_EQ(RegQueryValueExW(key, c.valueName, NULL, &type, data, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(*(const DWORD *)data, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DwordSettingCases,
    ::testing::Values(
        DwordSettingCase{"shift_missing", L"shift", false, REG_NONE, {}, ShiftMove},
        DwordSettingCase{"shift_zero", L"shift", true, REG_DWORD, Dword(0), ShiftStill},
        DwordSettingCase{"shift_one", L"shift", true, REG_DWORD, Dword(1), ShiftMove},
        DwordSettingCase{"shift_two", L"shift", true, REG_DWORD, Dword(2), ShiftMove},
        DwordSettingCase{"shift_all_bits", L"shift", true, REG_DWORD, Dword(0xFFFFFFFF), ShiftMove},
        DwordSettingCase{"shift_as_string", L"shift", true, REG_SZ, oneAsText, ShiftMove},
        DwordSettingCase{"shift_zero_as_binary", L"shift", true, REG_BINARY, Dword(0), ShiftMove},
        DwordSettingCase{"shift_zero_as_qword", L"shift", true, REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}, ShiftMove},
        DwordSettingCase{"shift_zero_too_short", L"shift", true, REG_DWORD, {0, 0}, ShiftMove},
        DwordSettingCase{"shift_empty", L"shift", true, REG_DWORD, {}, ShiftMove},
        DwordSettingCase{"shift_zero_big_endian", L"shift", true, REG_DWORD_BIG_ENDIAN, Dword(0), ShiftMove},
        DwordSettingCase{"dim_missing", L"dimAfter", false, REG_NONE, {}, 0},
        DwordSettingCase{"dim_zero", L"dimAfter", true, REG_DWORD, Dword(0), 0},
        DwordSettingCase{"dim_one", L"dimAfter", true, REG_DWORD, Dword(1), 1},
        DwordSettingCase{"dim_fifteen", L"dimAfter", true, REG_DWORD, Dword(15), 15},
        DwordSettingCase{"dim_odd_minutes", L"dimAfter", true, REG_DWORD, Dword(45), 45},
        DwordSettingCase{"dim_a_day", L"dimAfter", true, REG_DWORD, Dword(1440), 1440},
        DwordSettingCase{"dim_past_a_day", L"dimAfter", true, REG_DWORD, Dword(1441), 0},
        DwordSettingCase{"dim_all_bits", L"dimAfter", true, REG_DWORD, Dword(0xFFFFFFFF), 0},
        DwordSettingCase{"dim_as_string", L"dimAfter", true, REG_SZ, oneAsText, 0},
        DwordSettingCase{"dim_as_qword", L"dimAfter", true, REG_QWORD, {15, 0, 0, 0, 0, 0, 0, 0}, 0},
        DwordSettingCase{"dim_too_short", L"dimAfter", true, REG_DWORD, {15, 0}, 0},
        DwordSettingCase{"dim_too_long", L"dimAfter", true, REG_DWORD, {15, 0, 0, 0, 0}, 0},
        DwordSettingCase{"dim_binary", L"dimAfter", true, REG_BINARY, Dword(15), 0},
        // changeEvery: 1 to 1440 minutes as stored, anything else never.
        DwordSettingCase{"change_missing", L"changeEvery", false, REG_NONE, {}, 0},
        DwordSettingCase{"change_zero", L"changeEvery", true, REG_DWORD, Dword(0), 0},
        DwordSettingCase{"change_one", L"changeEvery", true, REG_DWORD, Dword(1), 1},
        DwordSettingCase{"change_five", L"changeEvery", true, REG_DWORD, Dword(5), 5},
        DwordSettingCase{"change_odd_minutes", L"changeEvery", true, REG_DWORD, Dword(7), 7},
        DwordSettingCase{"change_a_day", L"changeEvery", true, REG_DWORD, Dword(1440), 1440},
        DwordSettingCase{"change_past_a_day", L"changeEvery", true, REG_DWORD, Dword(1441), 0},
        DwordSettingCase{"change_all_bits", L"changeEvery", true, REG_DWORD, Dword(0xFFFFFFFF), 0},
        DwordSettingCase{"change_as_string", L"changeEvery", true, REG_SZ, oneAsText, 0},
        DwordSettingCase{"change_as_qword", L"changeEvery", true, REG_QWORD, {5, 0, 0, 0, 0, 0, 0, 0}, 0},
        DwordSettingCase{"change_too_short", L"changeEvery", true, REG_DWORD, {5, 0}, 0},
        DwordSettingCase{"change_too_long", L"changeEvery", true, REG_DWORD, {5, 0, 0, 0, 0}, 0},
        DwordSettingCase{"change_big_endian", L"changeEvery", true, REG_DWORD_BIG_ENDIAN, Dword(5), 0},
        // changeOwnOnly: 0 alone changes through every picture.
        DwordSettingCase{"own_missing", L"changeOwnOnly", false, REG_NONE, {}, ChangeOwnOnly},
        DwordSettingCase{"own_zero", L"changeOwnOnly", true, REG_DWORD, Dword(0), ChangeAllPictures},
        DwordSettingCase{"own_one", L"changeOwnOnly", true, REG_DWORD, Dword(1), ChangeOwnOnly},
        DwordSettingCase{"own_two", L"changeOwnOnly", true, REG_DWORD, Dword(2), ChangeOwnOnly},
        DwordSettingCase{"own_zero_as_string", L"changeOwnOnly", true, REG_SZ, {'0', 0, 0, 0}, ChangeOwnOnly},
        DwordSettingCase{"own_zero_as_binary", L"changeOwnOnly", true, REG_BINARY, Dword(0), ChangeOwnOnly},
        DwordSettingCase{"own_zero_too_short", L"changeOwnOnly", true, REG_DWORD, {0, 0}, ChangeOwnOnly},
        DwordSettingCase{"own_zero_as_qword", L"changeOwnOnly", true, REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0},
                         ChangeOwnOnly},
        // showDate: 1 alone shows the date.
        DwordSettingCase{"date_missing", L"showDate", false, REG_NONE, {}, DateHidden},
        DwordSettingCase{"date_zero", L"showDate", true, REG_DWORD, Dword(0), DateHidden},
        DwordSettingCase{"date_one", L"showDate", true, REG_DWORD, Dword(1), DateShown},
        DwordSettingCase{"date_two", L"showDate", true, REG_DWORD, Dword(2), DateHidden},
        DwordSettingCase{"date_all_bits", L"showDate", true, REG_DWORD, Dword(0xFFFFFFFF), DateHidden},
        DwordSettingCase{"date_as_string", L"showDate", true, REG_SZ, oneAsText, DateHidden},
        DwordSettingCase{"date_one_as_binary", L"showDate", true, REG_BINARY, Dword(1), DateHidden},
        DwordSettingCase{"date_one_too_long", L"showDate", true, REG_DWORD, {1, 0, 0, 0, 0}, DateHidden},
        DwordSettingCase{"date_one_as_qword", L"showDate", true, REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, DateHidden},
        // showHomePage: 0 alone turns the address off; the default shows it.
        DwordSettingCase{"home_missing", L"showHomePage", false, REG_NONE, {}, HomePageShown},
        DwordSettingCase{"home_zero", L"showHomePage", true, REG_DWORD, Dword(0), HomePageHidden},
        DwordSettingCase{"home_one", L"showHomePage", true, REG_DWORD, Dword(1), HomePageShown},
        DwordSettingCase{"home_two", L"showHomePage", true, REG_DWORD, Dword(2), HomePageShown},
        DwordSettingCase{"home_zero_as_string", L"showHomePage", true, REG_SZ, {'0', 0, 0, 0}, HomePageShown},
        DwordSettingCase{"home_zero_as_binary", L"showHomePage", true, REG_BINARY, Dword(0), HomePageShown},
        DwordSettingCase{"home_zero_too_short", L"showHomePage", true, REG_DWORD, {0, 0}, HomePageShown},
        // style: 1 alone is the photo style.
        DwordSettingCase{"style_missing", L"style", false, REG_NONE, {}, StyleDial},
        DwordSettingCase{"style_zero", L"style", true, REG_DWORD, Dword(0), StyleDial},
        DwordSettingCase{"style_one", L"style", true, REG_DWORD, Dword(1), StylePhoto},
        DwordSettingCase{"style_two", L"style", true, REG_DWORD, Dword(2), StyleDial},
        DwordSettingCase{"style_all_bits", L"style", true, REG_DWORD, Dword(0xFFFFFFFF), StyleDial},
        DwordSettingCase{"style_one_as_string", L"style", true, REG_SZ, oneAsText, StyleDial},
        DwordSettingCase{"style_one_as_binary", L"style", true, REG_BINARY, Dword(1), StyleDial},
        DwordSettingCase{"style_one_too_long", L"style", true, REG_DWORD, {1, 0, 0, 0, 0}, StyleDial},
        // dialSize: 0, 1 and 2 as stored, anything else the medium dial.
        DwordSettingCase{"size_missing", L"dialSize", false, REG_NONE, {}, DialMedium},
        DwordSettingCase{"size_small", L"dialSize", true, REG_DWORD, Dword(0), DialSmall},
        DwordSettingCase{"size_medium", L"dialSize", true, REG_DWORD, Dword(1), DialMedium},
        DwordSettingCase{"size_large", L"dialSize", true, REG_DWORD, Dword(2), DialLarge},
        DwordSettingCase{"size_three", L"dialSize", true, REG_DWORD, Dword(3), DialMedium},
        DwordSettingCase{"size_all_bits", L"dialSize", true, REG_DWORD, Dword(0xFFFFFFFF), DialMedium},
        DwordSettingCase{"size_large_as_qword", L"dialSize", true, REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}, DialMedium},
        DwordSettingCase{"size_large_too_short", L"dialSize", true, REG_DWORD, {2, 0}, DialMedium},
        // wallpaperFit: 1 alone fills the screen; the default tiles.
        DwordSettingCase{"fit_missing", L"wallpaperFit", false, REG_NONE, {}, WallpaperTile},
        DwordSettingCase{"fit_zero", L"wallpaperFit", true, REG_DWORD, Dword(0), WallpaperTile},
        DwordSettingCase{"fit_one", L"wallpaperFit", true, REG_DWORD, Dword(1), WallpaperFill},
        DwordSettingCase{"fit_two", L"wallpaperFit", true, REG_DWORD, Dword(2), WallpaperTile},
        DwordSettingCase{"fit_all_bits", L"wallpaperFit", true, REG_DWORD, Dword(0xFFFFFFFF), WallpaperTile},
        DwordSettingCase{"fit_as_string", L"wallpaperFit", true, REG_SZ, oneAsText, WallpaperTile},
        DwordSettingCase{"fit_one_as_binary", L"wallpaperFit", true, REG_BINARY, Dword(1), WallpaperTile},
        DwordSettingCase{"fit_one_too_short", L"wallpaperFit", true, REG_DWORD, {1, 0}, WallpaperTile},
        DwordSettingCase{"fit_one_as_qword", L"wallpaperFit", true, REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0},
                         WallpaperTile}),
    [](const ::testing::TestParamInfo<DwordSettingCase> &info) { return std::string(info.param.name); });

TEST(DwordSettings, StoredValuesAndWhatTheyStandFor)
{
    EXPECT_EQ(ShiftFromStoredValue(0), (DWORD)ShiftStill);
    for (DWORD value : {1u, 2u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(ShiftFromStoredValue(value), (DWORD)ShiftMove) << value;
    EXPECT_EQ(ChangeOwnOnlyFromStoredValue(0), (DWORD)ChangeAllPictures);
    EXPECT_EQ(ShowDateFromStoredValue(1), (DWORD)DateShown);
    for (DWORD value : {1u, 2u, 0xFFFFFFFFu})
        EXPECT_EQ(ChangeOwnOnlyFromStoredValue(value), (DWORD)ChangeOwnOnly) << value;
    for (DWORD value : {0u, 2u, 0xFFFFFFFFu})
        EXPECT_EQ(ShowDateFromStoredValue(value), (DWORD)DateHidden) << value;
    EXPECT_EQ(StyleFromStoredValue(1), (DWORD)StylePhoto);
    for (DWORD value : {0u, 2u, 0xFFFFFFFFu})
        EXPECT_EQ(StyleFromStoredValue(value), (DWORD)StyleDial) << value;
    for (DWORD value : {0u, 1u, 2u})
        EXPECT_EQ(DialSizeFromStoredValue(value), value);
    for (DWORD value : {3u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(DialSizeFromStoredValue(value), (DWORD)DialMedium) << value;
    EXPECT_EQ(ShowHomePageFromStoredValue(0), (DWORD)HomePageHidden);
    for (DWORD value : {1u, 2u, 0xFFFFFFFFu})
        EXPECT_EQ(ShowHomePageFromStoredValue(value), (DWORD)HomePageShown) << value;
    EXPECT_EQ(WallpaperFitFromStoredValue(1), (DWORD)WallpaperFill);
    for (DWORD value : {0u, 2u, 0x80000001u, 0xFFFFFFFFu})
        EXPECT_EQ(WallpaperFitFromStoredValue(value), (DWORD)WallpaperTile) << value;
    const struct {
        DWORD stored, minutes;
    } changes[] = {{0, 0}, {1, 1}, {60, 60}, {1440, 1440}, {1441, 0}, {0x80000000u, 0}};
    for (const auto &c : changes)
        EXPECT_EQ(ChangeEveryFromStoredValue(c.stored), c.minutes) << c.stored;
    const struct {
        DWORD stored;
        DWORD minutes;
    } dims[] = {{0, 0}, {1, 1}, {15, 15}, {120, 120}, {1440, 1440}, {1441, 0}, {0x7FFFFFFF, 0}, {0xFFFFFFFF, 0}};
    for (const auto &d : dims)
        EXPECT_EQ(DimAfterFromStoredValue(d.stored), d.minutes) << d.stored;
}

// A bad value beside it leaves a good "monitors" standing.
TEST_F(SettingsRegistry, MonitorsIsTakenWhateverTheOtherValuesHold)
{
    DWORD one = MonitorsMainOnly;
    SetUserValueRaw(L"monitors", REG_DWORD, &one, sizeof(one));
    SetUserValueRaw(L"baseColor", REG_SZ, L"255", sizeof(L"255"));
    std::wstring tooLong(400, L't');
    SetUserValueRaw(L"text", REG_SZ, tooLong.c_str(), (DWORD)((tooLong.size() + 1) * sizeof(wchar_t)));
    SetUserValueRaw(L"fileBack", REG_BINARY, &one, sizeof(one));
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    EXPECT_EQ(s.monitors, (DWORD)MonitorsMainOnly);
    EXPECT_EQ(s.baseColor, 0xFF8000u);
    EXPECT_STREQ(s.text, L"Hello Baby!");
    EXPECT_STREQ(s.fileBack, L"31.bmp");
}

TEST_F(SettingsRegistry, SaveWritesMonitorsAsAFourByteDwordThatReadsBack)
{
    for (DWORD monitors : {(DWORD)MonitorsMainOnly, (DWORD)MonitorsEvery}) {
        Settings s;
        memset(&s, 0, sizeof(s));
        SetDefaultSettings(&s);
        s.monitors = monitors;
        SaveSettings(&s);

        HKEY key = NULL;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
        BYTE data[16];
        memset(data, 0xEE, sizeof(data));
        DWORD size = sizeof(data);
        DWORD type = REG_NONE;
        EXPECT_EQ(RegQueryValueExW(key, L"monitors", NULL, &type, data, &size), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(type, (DWORD)REG_DWORD);
        ASSERT_EQ(size, 4u);
        EXPECT_EQ(*(const DWORD *)data, monitors);

        Settings back;
        memset(&back, 0x55, sizeof(back));
        LoadSettings(&back);
        EXPECT_EQ(back.monitors, monitors);
    }
}

// Any stored number but 1 loads as every monitor, and that is what is saved again.
TEST_F(SettingsRegistry, StoredMonitorsOtherThanOneIsSavedBackAsEveryMonitor)
{
    DWORD two = 2;
    SetUserValueRaw(L"monitors", REG_DWORD, &two, sizeof(two));
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    SaveSettings(&s);
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD stored = 0xEEEEEEEE;
    DWORD size = sizeof(stored);
    DWORD type = REG_NONE;
    EXPECT_EQ(RegQueryValueExW(key, L"monitors", NULL, &type, (BYTE *)&stored, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(stored, (DWORD)MonitorsEvery);
}

TEST_F(SettingsRegistry, SaveWritesWholeFieldsThatReadBack)
{
    Settings s = DefaultRecord();
    wcscpy(s.text, L"Tick tock");
    wcscpy(s.fileBack, L"sky.png");
    wcscpy(s.fileDial, L"bee.jpg");
    s.baseColor = 0x123456;
    EXPECT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);

    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    const wchar_t *names[] = {L"text", L"fileBack", L"fileDial"};
    for (const wchar_t *name : names) {
        DWORD type = 0;
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(key, name, NULL, &type, NULL, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, (DWORD)REG_SZ);
        EXPECT_EQ(size, 520u);
    }
    DWORD type = 0;
    DWORD color = 0;
    DWORD size = sizeof(color);
    EXPECT_EQ(RegQueryValueExA(key, "baseColor", NULL, &type, (BYTE *)&color, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(color, 0x123456u);
    RegCloseKey(key);

    Settings back;
    memset(&back, 0, sizeof(back));
    LoadSettings(&back);
    EXPECT_STREQ(back.text, L"Tick tock");
    EXPECT_STREQ(back.fileBack, L"sky.png");
    EXPECT_STREQ(back.fileDial, L"bee.jpg");
    EXPECT_EQ(back.baseColor, 0x123456u);
}

// A shorter text replacing a longer one leaves nothing of the longer one in the value:
// the 520 bytes after the string's terminator are zeros, whatever the field held there.
TEST_F(SettingsRegistry, SaveWritesZerosAfterTheTerminator)
{
    Settings s = DefaultRecord();
    wcscpy(s.text, L"My secret PIN 1234");
    wcscpy(s.fileBack, L"a much longer wallpaper name.png");
    EXPECT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);
    // The dialog reads its controls into the same buffers: the old text stays behind the new one.
    wcscpy(s.text, L"Hi");
    wcscpy(s.fileBack, L"a.png");
    for (int i = 150; i < SettingsTextChars; ++i)
        s.fileDial[i] = L'#';
    EXPECT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);

    struct {
        const wchar_t *name;
        std::wstring text;
    } values[] = {{L"text", L"Hi"}, {L"fileBack", L"a.png"}, {L"fileDial", L"01.bmp"}};
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const auto &v : values) {
        SCOPED_TRACE(std::string(v.name, v.name + wcslen(v.name)));
        WCHAR data[SettingsTextChars + 8];
        DWORD type = REG_NONE;
        DWORD size = sizeof(data);
        ASSERT_EQ(RegQueryValueExW(key, v.name, NULL, &type, (BYTE *)data, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, (DWORD)REG_SZ);
        ASSERT_EQ(size, 520u);
        EXPECT_EQ(std::wstring(data), v.text);
        int nonZero = 0;
        for (size_t i = v.text.size(); i < SettingsTextChars; ++i)
            nonZero += data[i] != L'\0';
        EXPECT_EQ(nonZero, 0);
    }
    RegCloseKey(key);
}

// A key whose security refuses writing: the save says so with the system's error code,
// and says nothing is wrong once writing is allowed again.
TEST_F(SettingsRegistry, SaveReportsTheFirstFailureAndSuccessOnceWritingIsAllowed)
{
    Settings s = DefaultRecord();
    ASSERT_EQ(SetUserSettingsWritable(false), ERROR_SUCCESS);
    wcscpy(s.text, L"Not stored");
    EXPECT_EQ(SaveSettings(&s), (DWORD)ERROR_ACCESS_DENIED);
    Settings back;
    memset(&back, 0, sizeof(back));
    LoadSettings(&back);
    EXPECT_STREQ(back.text, L"Hello Baby!");

    ASSERT_EQ(SetUserSettingsWritable(true), ERROR_SUCCESS);
    EXPECT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);
    LoadSettings(&back);
    EXPECT_STREQ(back.text, L"Not stored");
}

// A stored colour with a high byte stands for its low 24 bits, as the clock draws it.
TEST_F(SettingsRegistry, ColourWithAHighByteLoadsAsItsLowTwentyFourBits)
{
    const struct {
        DWORD stored;
        COLORREF loaded;
    } cases[] = {{0xFF000001, 0x000001}, {0x01FF8000, 0xFF8000}, {0x0200FF00, 0x00FF00}, {0x00123456, 0x123456}};
    for (const auto &c : cases) {
        SetUserValueRaw(L"baseColor", REG_DWORD, &c.stored, sizeof(c.stored));
        Settings s;
        memset(&s, 0, sizeof(s));
        LoadSettings(&s);
        EXPECT_EQ(s.baseColor, c.loaded) << std::hex << c.stored;
        EXPECT_EQ(ColorFromStoredValue(c.stored), c.loaded);
    }
}

TEST_F(SettingsRegistry, SaveNeverWritesTheInstallFolder)
{
    Settings s = DefaultRecord();
    wcscpy(s.installFolder, L"C:\\Elsewhere");
    SaveSettings(&s);
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_NE(RegQueryValueExW(key, installPathValueName, NULL, NULL, NULL, NULL), ERROR_SUCCESS);
    DWORD values = 0;
    RegQueryInfoKeyW(key, NULL, NULL, NULL, NULL, NULL, NULL, &values, NULL, NULL, NULL, NULL);
    // baseColor, text, fileBack, fileDial, monitors, shift, dimAfter, changeEvery, changeOwnOnly, showDate,
    // showHomePage, style, dialSize, wallpaperFit
    EXPECT_EQ(values, 14u);
    RegCloseKey(key);
}

// The user's own pictures live in their roaming application data, %APPDATA%\Morvell\Tickabee.
TEST(UserFolder, IsTheMakersAndTheProgramsFolderInTheRoamingApplicationData)
{
    WCHAR folder[SettingsTextChars];
    for (WCHAR &c : folder)
        c = L'#';
    ASSERT_EQ(ReadUserFolder(folder), 1);
    WCHAR appData[MAX_PATH] = L"";
    ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appData, ARRAYSIZE(appData)), 0u);
    EXPECT_EQ(std::wstring(folder), std::wstring(appData) + L"\\Morvell\\Tickabee");
}

// Policies: a setting given by the organization replaces the user's; the machine's wins over
// the user's; one of the wrong type, size or range counts as absent. Each value on its own.
struct PolicyCase {
    const wchar_t *name;
    DWORD bit;
    bool text;                       // a REG_SZ setting (else REG_DWORD)
    std::wstring userText, machineText, userPolicyText;
    DWORD userNumber, machineNumber, userPolicyNumber;
    DWORD invalidType;               // a value of the policy that must be ignored
    std::vector<BYTE> invalidData;
};

// The user's stored string, and number, as the registry holds them ("" and 0xEEEEEEEE when missing).
std::wstring StoredUserString(const wchar_t *name)
{
    WCHAR text[SettingsTextChars] = L"";
    DWORD size = sizeof(text);
    if (RegGetValueW(HKEY_CURRENT_USER, settingsKeyPath, name, RRF_RT_REG_SZ, NULL, text, &size) != ERROR_SUCCESS)
        return L"";
    return text;
}

DWORD StoredUserDword(const wchar_t *name)
{
    DWORD value = 0xEEEEEEEE;
    DWORD size = sizeof(value);
    RegGetValueW(HKEY_CURRENT_USER, settingsKeyPath, name, RRF_RT_REG_DWORD, NULL, &value, &size);
    return value;
}

bool UserKeyExists()
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::vector<BYTE> TextBytes(const wchar_t *text)
{
    return std::vector<BYTE>((const BYTE *)text, (const BYTE *)(text + wcslen(text) + 1));
}

const PolicyCase policyCases[] = {
    {L"fileDial", ManagedFileDial, true, L"user.bmp", L"school.png", L"class.jpg", 0, 0, 0, REG_SZ,
     TextBytes(L"..\\up.png")},
    {L"fileBack", ManagedFileBack, true, L"mine.bmp", L"\\\\server\\share\\wall.png", L"C:\\Pictures\\w.jpg", 0, 0,
     0, REG_EXPAND_SZ, TextBytes(L"stars.png")},
    {L"baseColor", ManagedBaseColor, false, L"", L"", L"", 0x123456, 0x00FF00, 0x0000FF, REG_DWORD,
     Dword(0x01000000)},
    {L"text", ManagedText, true, L"Mine", L"Welcome!", L"Hello class", 0, 0, 0, REG_BINARY, TextBytes(L"Hi")},
    {L"monitors", ManagedMonitors, false, L"", L"", L"", MonitorsMainOnly, MonitorsEvery, MonitorsEvery, REG_DWORD,
     Dword(2)},
    {L"shift", ManagedShift, false, L"", L"", L"", ShiftStill, ShiftMove, ShiftMove, REG_DWORD, {1, 0}},
    {L"dimAfter", ManagedDimAfter, false, L"", L"", L"", 15, 60, 30, REG_DWORD, Dword(1441)},
    {L"changeEvery", ManagedChangeEvery, false, L"", L"", L"", 5, 60, 1, REG_DWORD, Dword(1441)},
    {L"changeOwnOnly", ManagedChangeOwnOnly, false, L"", L"", L"", ChangeAllPictures, ChangeOwnOnly,
     ChangeAllPictures, REG_DWORD, Dword(2)},
    {L"showDate", ManagedShowDate, false, L"", L"", L"", DateShown, DateHidden, DateShown, REG_DWORD, Dword(2)},
    {L"showHomePage", ManagedShowHomePage, false, L"", L"", L"", HomePageShown, HomePageHidden, HomePageShown,
     REG_DWORD, Dword(2)},
    {L"style", ManagedStyle, false, L"", L"", L"", StyleDial, StylePhoto, StyleDial, REG_DWORD, Dword(2)},
    {L"dialSize", ManagedDialSize, false, L"", L"", L"", DialSmall, DialLarge, DialMedium, REG_DWORD, Dword(3)},
    {L"wallpaperFit", ManagedWallpaperFit, false, L"", L"", L"", WallpaperFill, WallpaperTile, WallpaperFill,
     REG_DWORD, Dword(2)},
};

std::wstring FieldText(const Settings &s, const wchar_t *name)
{
    if (wcscmp(name, L"fileDial") == 0)
        return s.fileDial;
    if (wcscmp(name, L"fileBack") == 0)
        return s.fileBack;
    return s.text;
}

DWORD FieldNumber(const Settings &s, const wchar_t *name)
{
    if (wcscmp(name, L"baseColor") == 0)
        return s.baseColor;
    if (wcscmp(name, L"monitors") == 0)
        return s.monitors;
    if (wcscmp(name, L"shift") == 0)
        return s.shift;
    if (wcscmp(name, L"changeEvery") == 0)
        return s.changeEvery;
    if (wcscmp(name, L"changeOwnOnly") == 0)
        return s.changeOwnOnly;
    if (wcscmp(name, L"showDate") == 0)
        return s.showDate;
    if (wcscmp(name, L"showHomePage") == 0)
        return s.showHomePage;
    if (wcscmp(name, L"style") == 0)
        return s.style;
    if (wcscmp(name, L"dialSize") == 0)
        return s.dialSize;
    if (wcscmp(name, L"wallpaperFit") == 0)
        return s.wallpaperFit;
    return s.dimAfter;
}

enum PolicyScenario { NoPolicy, MachinePolicy, UserPolicy, BothPolicies, InvalidPolicy, InvalidMachineValidUser };

TEST_F(SettingsRegistry, APolicyReplacesTheUsersValueTheMachinesWinsAndAnInvalidOneIsIgnored)
{
    const struct {
        const char *what;
        PolicyScenario scenario;
    } scenarios[] = {{"no policy", NoPolicy}, {"the machine's", MachinePolicy}, {"the user's policy", UserPolicy},
                     {"both", BothPolicies}, {"an invalid one", InvalidPolicy},
                     {"an invalid machine's, a valid user's", InvalidMachineValidUser}};
    for (const PolicyCase &c : policyCases) {
        for (const auto &s : scenarios) {
            SCOPED_TRACE(Narrow(c.name) + ", " + s.what);
            DeleteUserSettings();
            DeletePolicies();
            if (c.text)
                SetUserString(c.name, c.userText.c_str());
            else
                SetUserValueRaw(c.name, REG_DWORD, &c.userNumber, sizeof(c.userNumber));
            bool machine = s.scenario == MachinePolicy || s.scenario == BothPolicies;
            bool user = s.scenario == UserPolicy || s.scenario == BothPolicies || s.scenario == InvalidMachineValidUser;
            if (machine) {
                ASSERT_TRUE(c.text ? SetPolicyString(HKEY_LOCAL_MACHINE, c.name, c.machineText.c_str())
                                   : SetPolicyDword(HKEY_LOCAL_MACHINE, c.name, c.machineNumber));
            }
            if (user) {
                ASSERT_TRUE(c.text ? SetPolicyString(HKEY_CURRENT_USER, c.name, c.userPolicyText.c_str())
                                   : SetPolicyDword(HKEY_CURRENT_USER, c.name, c.userPolicyNumber));
            }
            if (s.scenario == InvalidPolicy || s.scenario == InvalidMachineValidUser) {
                ASSERT_TRUE(SetPolicyValueRaw(HKEY_LOCAL_MACHINE, c.name, c.invalidType, c.invalidData.data(),
                                              (DWORD)c.invalidData.size()));
            }
            if (s.scenario == InvalidPolicy) {
                ASSERT_TRUE(SetPolicyValueRaw(HKEY_CURRENT_USER, c.name, c.invalidType, c.invalidData.data(),
                                              (DWORD)c.invalidData.size()));
            }
            Settings loaded;
            memset(&loaded, 0x55, sizeof(loaded));
            LoadSettings(&loaded);
            bool managed = machine || user;
            EXPECT_EQ((loaded.managed & c.bit) != 0, managed);
            EXPECT_EQ(loaded.managed & ~c.bit, 0u) << "no other setting is managed";
            if (c.text) {
                std::wstring expected = machine ? c.machineText : user ? c.userPolicyText : c.userText;
                EXPECT_EQ(FieldText(loaded, c.name), expected);
            } else {
                DWORD expected = machine ? c.machineNumber : user ? c.userPolicyNumber : c.userNumber;
                EXPECT_EQ(FieldNumber(loaded, c.name), expected);
            }
            // What the saver and the render tool draw: the look made of the loaded record, where
            // only a policy's picture may be a full path.
            ClockTypeface typeface;
            ZeroMemory(&typeface, sizeof(typeface));
            ClockLook look;
            ClockLookFromSettings(&loaded, &typeface, &look);
            EXPECT_EQ(look.typeface, &typeface) << "the typeface it is handed";
            EXPECT_EQ(look.caption, std::wstring(loaded.text));
            EXPECT_EQ(look.baseColor, loaded.baseColor);
            EXPECT_EQ(look.pictureName, std::wstring(loaded.fileDial));
            EXPECT_EQ(look.wallpaperName, std::wstring(loaded.fileBack));
            EXPECT_EQ(look.pictureIsPath != FALSE, (loaded.managed & ManagedFileDial) && IsFullPicturePath(loaded.fileDial));
            EXPECT_EQ(look.wallpaperIsPath != FALSE, (loaded.managed & ManagedFileBack) && IsFullPicturePath(loaded.fileBack));
            if (wcscmp(c.name, L"fileBack") == 0) {
                EXPECT_EQ(look.wallpaperIsPath != FALSE, managed) << "both policies' wallpapers are full paths";
            }
        }
    }
    DeletePolicies();
}

// Before the options were ever saved (no key of the user's), a policy stands all the same.
TEST_F(SettingsRegistry, APolicyStandsWithoutAnySettingsOfTheUsers)
{
    ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"text", L"Welcome!"));
    ASSERT_TRUE(SetPolicyDword(HKEY_CURRENT_USER, L"dimAfter", 60));
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    EXPECT_STREQ(s.text, L"Welcome!");
    EXPECT_EQ(s.dimAfter, 60u);
    EXPECT_EQ(s.managed, (DWORD)(ManagedText | ManagedDimAfter));
    EXPECT_STREQ(s.fileBack, L"31.bmp");
    EXPECT_FALSE(UserKeyExists()) << "reading the policies writes nothing";
}

// A save writes the values no policy fixes, and leaves the user's stored value of a managed
// one as it was: no write of it is even attempted.
TEST_F(SettingsRegistry, SaveLeavesTheUsersValuesOfManagedSettingsAlone)
{
    SetUserString(L"text", L"Mine");
    DWORD fifteen = 15;
    SetUserValueRaw(L"dimAfter", REG_DWORD, &fifteen, sizeof(fifteen));
    ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"text", L"Welcome!"));
    ASSERT_TRUE(SetPolicyDword(HKEY_LOCAL_MACHINE, L"dimAfter", 60));
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    wcscpy(s.fileDial, L"bee.jpg");
    wcscpy(s.text, L"Changed");
    s.dimAfter = 120;
    EXPECT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);
    EXPECT_EQ(StoredUserString(L"text"), L"Mine");
    EXPECT_EQ(StoredUserString(L"fileDial"), L"bee.jpg");
    EXPECT_EQ(StoredUserDword(L"dimAfter"), 15u);
    // The policy keys were only read.
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, policyKeyPath, 0, KEY_READ | KEY_WOW64_64KEY, &key), ERROR_SUCCESS);
    WCHAR text[64] = L"";
    DWORD size = sizeof(text);
    EXPECT_EQ(RegQueryValueExW(key, L"text", NULL, NULL, (BYTE *)text, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_STREQ(text, L"Welcome!");
}

// The machine's policies as Group Policy writes them, in the 64-bit view: this build reads
// them, the 32-bit one as the 64-bit one (this test runs in both).
TEST_F(SettingsRegistry, BothBuildsReadTheMachinesPoliciesOfThe64BitView)
{
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, policyKeyPath, 0, NULL, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, NULL,
                              &key, NULL),
              ERROR_SUCCESS);
    const wchar_t text[] = L"In the 64-bit view";
    ASSERT_EQ(RegSetValueExW(key, L"text", 0, REG_SZ, (const BYTE *)text, sizeof(text)), ERROR_SUCCESS);
    RegCloseKey(key);
    Settings s;
    memset(&s, 0, sizeof(s));
    LoadSettings(&s);
    EXPECT_STREQ(s.text, L"In the 64-bit view");
    EXPECT_EQ(s.managed, (DWORD)ManagedText);
}

TEST(FullPicturePath, ADrivesOrAShareFileWithNothingThatClimbsOut)
{
    const struct {
        const wchar_t *name;
        BOOL full;
    } cases[] = {
        {L"C:\\Pictures\\bee.png", TRUE}, {L"d:\\x.jpg", TRUE}, {L"\\\\server\\share\\wall.png", TRUE},
        {L"\\\\server\\share\\a\\b.bmp", TRUE}, {L"bee.png", FALSE}, {L"C:bee.png", FALSE}, {L"C:\\", FALSE},
        {L"\\\\server", FALSE}, {L"\\\\\\share\\x.png", FALSE}, {L"\\bee.png", FALSE},
        {L"C:\\Pictures\\..\\Windows\\x.png", FALSE}, {L"C:\\Pictures\\..", FALSE}, {L"C:\\a..b\\c.png", TRUE},
        {L"C:\\Pictures/bee.png", FALSE}, {L"1:\\x.png", FALSE}, {L"", FALSE}, {L"folder\\bee.png", FALSE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsFullPicturePath(c.name), c.full) << Narrow(c.name);
}

// The failed pictures remembered for the user: saved and read back whole, at most
// MaxRememberedFailures, and a value of another type or size read as none.
TEST_F(SettingsRegistry, TheFailedPicturesAreReadBackBoundedAndAnOddValueIsNone)
{
    FailedPictures *failures = new FailedPictures;
    LoadFailedPictures(failures);
    EXPECT_EQ(failures->count, 0) << "nothing saved yet";
    for (int i = 0; i < MaxRememberedFailures; ++i)
        failures->pictures[i] = {(DWORD)i, (DWORD)(i * 7), 0, (DWORD)(i * 13), 0x01DB};
    const struct {
        int count;
        int readBack;
    } counts[] = {{3, 3},
                  {MaxRememberedFailures, MaxRememberedFailures},
                  {MaxRememberedFailures + 5, MaxRememberedFailures},
                  {-1, 0},
                  {0, 0}};
    for (const auto &c : counts) {
        SCOPED_TRACE(c.count);
        failures->count = c.count;
        ASSERT_EQ(SaveFailedPictures(failures), (DWORD)ERROR_SUCCESS);
        FailedPictures *read = new FailedPictures;
        LoadFailedPictures(read);
        EXPECT_EQ(read->count, c.readBack);
        for (int i = 0; i < read->count; ++i) {
            if (memcmp(&read->pictures[i], &failures->pictures[i], sizeof(FailedPicture)) != 0) {
                ADD_FAILURE() << "record " << i << " differs";
                break;
            }
        }
        delete read;
    }
    // Odd values: another type, a part of a record, more than the bound.
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Morvell\\Tickabee\\Slideshow", 0, NULL, 0, KEY_SET_VALUE,
                              NULL, &key, NULL),
              ERROR_SUCCESS);
    std::vector<BYTE> bytes((MaxRememberedFailures + 1) * sizeof(FailedPicture), 0x11);
    const struct {
        const char *what;
        DWORD type;
        DWORD size;
    } odd[] = {{"a DWORD", REG_DWORD, 4}, {"a record and a half", REG_BINARY, 30},
               {"one record more than the bound", REG_BINARY, (DWORD)bytes.size()}};
    for (const auto &o : odd) {
        SCOPED_TRACE(o.what);
        ASSERT_EQ(RegSetValueExW(key, L"failed", 0, o.type, bytes.data(), o.size), ERROR_SUCCESS);
        failures->count = 99;
        LoadFailedPictures(failures);
        EXPECT_EQ(failures->count, 0);
    }
    RegCloseKey(key);
    delete failures;
}

}  // namespace
