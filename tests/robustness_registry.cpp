// Seeded random registry values for the six names the program reads: whatever the
// registry holds, the loaded record keeps terminated strings of at most 259 characters,
// takes each value that is usable and keeps the default for each that is not, and
// nothing is written outside the record or the install-folder buffer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/test_support.h"

namespace {

enum { GuardBytes = 64, GuardPattern = 0xA5, MaxStoredBytes = 1100 };

// The record with guard bytes on both sides, so a write past either end shows.
struct GuardedSettings {
    BYTE before[GuardBytes];
    Settings settings;
    BYTE after[GuardBytes];
};

struct GuardedFolder {
    BYTE before[GuardBytes];
    WCHAR folder[SettingsTextChars];
    BYTE after[GuardBytes];
};

bool GuardIntact(const BYTE *guard)
{
    for (int i = 0; i < GuardBytes; ++i)
        if (guard[i] != GuardPattern)
            return false;
    return true;
}

bool Terminated(const WCHAR *field)
{
    return wcsnlen(field, SettingsTextChars) < SettingsTextChars;
}

// A value as the registry really holds it, read back raw.
struct StoredValue {
    bool present;
    DWORD type;
    std::vector<BYTE> data;
};

StoredValue ReadBack(HKEY root, const wchar_t *name)
{
    StoredValue value;
    value.present = false;
    value.type = REG_NONE;
    HKEY key = NULL;
    if (RegOpenKeyExW(root, settingsKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return value;
    std::vector<BYTE> buffer(MaxStoredBytes * 2 + 16);
    DWORD size = (DWORD)buffer.size();
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, name, NULL, &type, buffer.data(), &size) == ERROR_SUCCESS) {
        value.present = true;
        value.type = type;
        value.data.assign(buffer.begin(), buffer.begin() + size);
    }
    RegCloseKey(key);
    return value;
}

// What a string field must hold for a stored value, read independently of the program:
// a REG_SZ of at most 520 bytes is taken up to its first null (missing bytes read as
// zero) and never beyond 259 characters; anything else gives `fallback`.
std::wstring ExpectedString(const StoredValue &value, const std::wstring &fallback, bool *usable)
{
    *usable = value.present && value.type == REG_SZ && value.data.size() <= SettingsTextBytes;
    if (!*usable)
        return fallback;
    std::vector<BYTE> bytes(value.data);
    bytes.resize(SettingsTextBytes, 0);
    std::wstring text;
    for (int i = 0; i < SettingsTextChars - 1; ++i) {
        WCHAR c = (WCHAR)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (c == L'\0')
            break;
        text.push_back(c);
    }
    return text;
}

// As for "monitors", only a 4-byte REG_DWORD is a colour.
COLORREF ExpectedColor(const StoredValue &value)
{
    if (!value.present || value.type != REG_DWORD || value.data.size() != sizeof(DWORD))
        return 0xFF8000;
    DWORD color = 0;
    CopyMemory(&color, value.data.data(), sizeof(color));
    // Only the low 24 bits are a colour; the high byte is dropped.
    return color & 0x00FFFFFF;
}

// Only a 4-byte REG_DWORD holding 1 keeps the clock to the main monitor.
DWORD ExpectedMonitors(const StoredValue &value)
{
    if (!value.present || value.type != REG_DWORD || value.data.size() != sizeof(DWORD))
        return MonitorsEvery;
    DWORD stored = 0;
    CopyMemory(&stored, value.data.data(), sizeof(stored));
    return stored == MonitorsMainOnly ? MonitorsMainOnly : MonitorsEvery;
}

// Random values: mostly the right type, lengths clustered round the 4- and 520-byte limits.
class ValueMaker {
public:
    explicit ValueMaker(unsigned seed) : random(seed) {}

    DWORD Type(bool dwordName)
    {
        static const DWORD others[] = {REG_NONE, REG_EXPAND_SZ, REG_BINARY, REG_DWORD_BIG_ENDIAN,
                                       REG_LINK, REG_MULTI_SZ, REG_QWORD, 0x1234, 0x7FFFFFFF};
        int pick = Uniform(0, 9);
        if (pick < 5)
            return dwordName ? REG_DWORD : REG_SZ;
        if (pick == 5)
            return dwordName ? REG_SZ : REG_DWORD;
        return others[Uniform(0, ARRAYSIZE(others) - 1)];
    }

    size_t Length()
    {
        switch (Uniform(0, 5)) {
        case 0:  return Uniform(0, 8);
        case 1:  return Uniform(SettingsTextBytes - 6, SettingsTextBytes + 6);
        case 2:  return Uniform(0, SettingsTextBytes);
        case 3:  return Uniform(0, MaxStoredBytes);
        case 4:  return 2 * Uniform(0, 40);
        default: return Uniform(SettingsTextBytes - 40, SettingsTextBytes + 2);
        }
    }

    std::vector<BYTE> Content(size_t length)
    {
        std::vector<BYTE> data(length);
        int kind = Uniform(0, 3);
        for (size_t i = 0; i < length; i += 2) {
            WCHAR c;
            if (kind == 0)
                c = (WCHAR)Uniform(0, 0xFFFF);                   // any bytes, nulls included
            else if (kind == 1)
                c = (WCHAR)Uniform(1, 0xFFFF);                   // no null anywhere
            else
                c = Printable();                                 // text, ends with a null below
            data[i] = (BYTE)(c & 0xFF);
            if (i + 1 < length)
                data[i + 1] = (BYTE)(c >> 8);
        }
        if (kind == 2 && length >= 2)
            data[length - 1] = data[length - 2] = 0;
        if (kind == 3 && length >= 4) {
            size_t at = 2 * Uniform(0, (int)(length / 2) - 1);   // a null somewhere inside
            data[at] = data[at + 1] = 0;
        }
        return data;
    }

    int Uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

private:
    WCHAR Printable()
    {
        static const WCHAR extras[] = {L'\\', L'/', L'.', L' ', 0x00E9, 0x4E2D, 0xD83D, 0xDE00, 0xFFFF};
        if (Uniform(0, 4) == 0)
            return extras[Uniform(0, ARRAYSIZE(extras) - 1)];
        return (WCHAR)Uniform(0x20, 0x7E);
    }

    std::mt19937 random;
};

// Writes exactly `data` (RegSetValueExW adds a null when the caller's buffer is followed
// by one, so the bytes after the data are never zero).
void StoreValue(HKEY root, const wchar_t *name, DWORD type, const std::vector<BYTE> &data)
{
    std::vector<BYTE> buffer(data);
    buffer.push_back(0xEE);
    buffer.push_back(0xEE);
    SetRegistryValue(root, settingsKeyPath, name, type, buffer.data(), (DWORD)data.size());
}

void RandomizeValue(ValueMaker *maker, HKEY root, const wchar_t *name, bool dwordName)
{
    if (maker->Uniform(0, 7) == 0) {
        DeleteRegistryValue(root, settingsKeyPath, name);
        return;
    }
    DWORD type = maker->Type(dwordName);
    StoreValue(root, name, type, maker->Content(maker->Length()));
}

// "monitors": often a 1 (the one number that counts), at the right size or not.
void RandomizeMonitors(ValueMaker *maker)
{
    if (maker->Uniform(0, 7) == 0) {
        DeleteRegistryValue(HKEY_CURRENT_USER, settingsKeyPath, L"monitors");
        return;
    }
    DWORD type = maker->Type(true);
    std::vector<BYTE> data;
    switch (maker->Uniform(0, 3)) {
    case 0:
        data = {1, 0, 0, 0};
        break;
    case 1:
        data.assign((size_t)maker->Uniform(0, 8), 0);
        if (!data.empty())
            data[0] = 1;
        break;
    default:
        data = maker->Content(maker->Length());
        break;
    }
    StoreValue(HKEY_CURRENT_USER, L"monitors", type, data);
}

class RandomRegistry : public CleanRegistryTest {};

const wchar_t *const stringNames[] = {L"text", L"fileBack", L"fileDial"};

TEST_F(RandomRegistry, LoadedRecordIsAlwaysTerminatedAndUsesDefaultsForUnusableValues)
{
    const unsigned seed = 20240611;
    ValueMaker maker(seed);
    const std::wstring defaults[] = {L"Hello Baby!", L"31.bmp", L"01.bmp"};
    int usableSeen = 0;
    int unusableSeen = 0;
    int mainOnlySeen = 0;
    int everySeen = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        if (maker.Uniform(0, 30) == 0) {
            DeleteUserSettings();
        } else {
            RandomizeValue(&maker, HKEY_CURRENT_USER, L"baseColor", true);
            for (const wchar_t *name : stringNames)
                RandomizeValue(&maker, HKEY_CURRENT_USER, name, false);
            RandomizeMonitors(&maker);
        }

        GuardedSettings record;
        memset(&record, GuardPattern, sizeof(record));
        record.settings.installFolder[0] = L'K';
        record.settings.installFolder[1] = L'\0';
        LoadSettings(&record.settings);

        ASSERT_TRUE(GuardIntact(record.before));
        ASSERT_TRUE(GuardIntact(record.after));
        EXPECT_STREQ(record.settings.installFolder, L"K");   // the load never touches the folder

        const WCHAR *fields[] = {record.settings.text, record.settings.fileBack, record.settings.fileDial};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Terminated(fields[i])) << Narrow(stringNames[i]);
            bool usable = false;
            StoredValue stored = ReadBack(HKEY_CURRENT_USER, stringNames[i]);
            std::wstring expected = ExpectedString(stored, defaults[i], &usable);
            (usable ? usableSeen : unusableSeen)++;
            EXPECT_EQ(std::wstring(fields[i]), expected)
                << Narrow(stringNames[i]) << " type " << stored.type << " size " << stored.data.size();
        }
        StoredValue color = ReadBack(HKEY_CURRENT_USER, L"baseColor");
        EXPECT_EQ(record.settings.baseColor, ExpectedColor(color))
            << "baseColor type " << color.type << " size " << color.data.size();
        StoredValue monitors = ReadBack(HKEY_CURRENT_USER, L"monitors");
        EXPECT_EQ(record.settings.monitors, ExpectedMonitors(monitors))
            << "monitors type " << monitors.type << " size " << monitors.data.size();
        (record.settings.monitors == MonitorsMainOnly ? mainOnlySeen : everySeen)++;
        if (HasFailure())
            break;
    }
    // The generator really produced both kinds.
    EXPECT_GT(usableSeen, 500);
    EXPECT_GT(unusableSeen, 500);
    EXPECT_GT(mainOnlySeen, 100);
    EXPECT_GT(everySeen, 500);
}

TEST_F(RandomRegistry, InstallFolderIsReadOnlyWhenUsableAndNeverOverrunsItsBuffer)
{
    const unsigned seed = 777001;
    ValueMaker maker(seed);
    int readCount = 0;
    int refusedCount = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        if (maker.Uniform(0, 30) == 0)
            DeleteInstallPath();
        else
            RandomizeValue(&maker, HKEY_LOCAL_MACHINE, installPathValueName, false);
        // Most values begin as a folder of a drive, so that usable folders come up.
        StoredValue random = ReadBack(HKEY_LOCAL_MACHINE, installPathValueName);
        if (random.present && maker.Uniform(0, 7) != 0) {
            const BYTE drive[] = {'D', 0, ':', 0, '\\', 0};
            random.data.insert(random.data.begin(), drive, drive + sizeof(drive));
            StoreValue(HKEY_LOCAL_MACHINE, installPathValueName, random.type, random.data);
        }

        GuardedFolder destination;
        memset(&destination, GuardPattern, sizeof(destination));
        int result = ReadInstallFolder(destination.folder);

        ASSERT_TRUE(GuardIntact(destination.before));
        ASSERT_TRUE(GuardIntact(destination.after));
        bool usable = false;
        StoredValue stored = ReadBack(HKEY_LOCAL_MACHINE, installPathValueName);
        std::wstring expected = ExpectedString(stored, L"", &usable);
        if (!expected.empty() && expected.back() == L'\\')
            expected.pop_back();
        usable = usable && InstallFolderUsable(expected.c_str());
        EXPECT_EQ(result, usable ? 1 : 0) << "type " << stored.type << " size " << stored.data.size();
        if (result == 1) {
            ++readCount;
            ASSERT_TRUE(Terminated(destination.folder));
            EXPECT_EQ(std::wstring(destination.folder), expected);
        } else {
            ++refusedCount;
            // Refused: the destination is left exactly as it was.
            const BYTE *bytes = (const BYTE *)destination.folder;
            for (size_t i = 0; i < sizeof(destination.folder); ++i)
                ASSERT_EQ(bytes[i], GuardPattern);
        }
        if (HasFailure())
            break;
    }
    EXPECT_GT(readCount, 300);
    EXPECT_GT(refusedCount, 300);
}

}  // namespace
