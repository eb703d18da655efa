// The saver's name in the Screen Saver Settings' list: Windows loads string 1 of each .scr
// it lists and shows it in place of the file name. Each build checks the saver it built.
#include <windows.h>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "support/test_support.h"

namespace {

TEST(SaverName, StringOneOfTheBuiltSaverIsTickabee)
{
    static_assert(IDS_DESCRIPTION == 1, "Windows reads the saver's name from string 1");
    HMODULE module = LoadLibraryExW(BuildPath(L"tickabee.scr").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, (HMODULE)NULL);
    wchar_t wide[64] = L"";
    char narrow[64] = "";
    int wideLength = LoadStringW(module, 1, wide, ARRAYSIZE(wide));
    int narrowLength = LoadStringA(module, 1, narrow, sizeof(narrow));
    FreeLibrary(module);
    EXPECT_EQ(wideLength, 8);
    EXPECT_STREQ(wide, L"Tickabee");
    EXPECT_EQ(narrowLength, 8);
    EXPECT_STREQ(narrow, "Tickabee");
}

}  // namespace
