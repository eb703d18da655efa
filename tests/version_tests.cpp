// The one version of the build, as each shipped file carries it: the saver's string
// resource, its version block and its manifest, and the installer's version block.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "support/test_support.h"
#include "version.h"

namespace {

// A module's version resource: the fixed numbers and the US English strings.
struct VersionBlock {
    bool found = false;
    DWORD fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
    std::wstring fileVersion, productVersion;
};

std::wstring StringValue(std::vector<BYTE> &data, const wchar_t *name)
{
    // Both our resource and NSIS's write the strings under English (US), Unicode.
    std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t *text = NULL;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), path.c_str(), (void **)&text, &length) || text == NULL)
        return L"(missing)";
    return std::wstring(text);
}

VersionBlock ReadVersionBlock(const std::wstring &path)
{
    VersionBlock block;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return block;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return block;
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", (void **)&fixed, &length) || fixed == NULL)
        return block;
    block.found = true;
    block.fileMS = fixed->dwFileVersionMS;
    block.fileLS = fixed->dwFileVersionLS;
    block.productMS = fixed->dwProductVersionMS;
    block.productLS = fixed->dwProductVersionLS;
    block.fileVersion = StringValue(data, L"FileVersion");
    block.productVersion = StringValue(data, L"ProductVersion");
    return block;
}

std::wstring Wide(const char *text)
{
    return std::wstring(text, text + strlen(text));
}

// The four numbers of the version, in the halves VS_FIXEDFILEINFO keeps them in.
void ExpectedNumbers(DWORD *high, DWORD *low)
{
    const WORD numbers[] = {TICKABEE_VERSION_COMMAS};
    static_assert(sizeof(numbers) / sizeof(numbers[0]) == 4, "the version has four numbers");
    *high = MAKELONG(numbers[1], numbers[0]);
    *low = MAKELONG(numbers[3], numbers[2]);
}

TEST(Version, TheFourNumbersSpellTheVersion)
{
    const unsigned numbers[] = {TICKABEE_VERSION_COMMAS};
    char quad[64];
    snprintf(quad, sizeof(quad), "%u.%u.%u.%u", numbers[0], numbers[1], numbers[2], numbers[3]);
    EXPECT_STREQ(quad, TICKABEE_VERSION_QUAD);
    // "1.0" is "1.0.0.0" without its trailing zeros.
    EXPECT_EQ(std::string(TICKABEE_VERSION_QUAD).rfind(TICKABEE_VERSION, 0), 0u);
}

TEST(Version, SaverCarriesTheVersionInItsStringResourceVersionBlockAndManifest)
{
    std::wstring path = BuildPath(L"tickabee.scr");
    HMODULE module = LoadLibraryExW(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, (HMODULE)NULL);
    char text[64] = "";
    LoadStringA(module, IDS_VERSION, text, sizeof(text));
    EXPECT_STREQ(text, TICKABEE_VERSION);

    std::string manifest;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found != NULL) {
        const char *bytes = (const char *)LockResource(LoadResource(module, found));
        if (bytes != NULL)
            manifest.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    std::string identity = std::string("name=\"Morvell.Tickabee\" version=\"") + TICKABEE_VERSION_QUAD + "\"";
    EXPECT_NE(manifest.find(identity), std::string::npos) << manifest;

    VersionBlock block = ReadVersionBlock(path);
    ASSERT_TRUE(block.found);
    DWORD high, low;
    ExpectedNumbers(&high, &low);
    EXPECT_EQ(block.fileMS, high);
    EXPECT_EQ(block.fileLS, low);
    EXPECT_EQ(block.productMS, high);
    EXPECT_EQ(block.productLS, low);
    EXPECT_EQ(block.fileVersion, Wide(TICKABEE_VERSION_QUAD));
    EXPECT_EQ(block.productVersion, Wide(TICKABEE_VERSION));
}

#ifdef TEST_HAS_INSTALLER
TEST(Version, InstallerCarriesTheVersionInItsVersionBlock)
{
    VersionBlock block = ReadVersionBlock(BuildPath(L"TickabeeSetup.exe"));
    ASSERT_TRUE(block.found);
    DWORD high, low;
    ExpectedNumbers(&high, &low);
    EXPECT_EQ(block.fileMS, high);
    EXPECT_EQ(block.fileLS, low);
    EXPECT_EQ(block.fileVersion, Wide(TICKABEE_VERSION));
    EXPECT_EQ(block.productVersion, Wide(TICKABEE_VERSION));
}
#endif

}  // namespace
