// The pure parts of adding the user's own pictures: the name a copy gets when its own is used
// (" (2)", " (3)"... before the extension, within the length a path allows), the Open
// dialog's filter pattern from the decoders' extension lists, and the file name of a path.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/own_pictures.h"
#include "render/picture_path.h"

namespace {

std::string Narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c >= 32 && c < 127 ? (char)c : '?';
    return out;
}

struct NumberCase {
    const wchar_t *name;
    int number;
    const wchar_t *numbered;
};

const NumberCase numberCases[] = {
    {L"photo.jpg", 1, L"photo.jpg"},
    {L"photo.jpg", 2, L"photo (2).jpg"},
    {L"photo.jpg", 10, L"photo (10).jpg"},
    // Several dots: the extension is the part from the last one.
    {L"holiday.2024.beach.jpeg", 3, L"holiday.2024.beach (3).jpeg"},
    {L"archive.tar.gz", 2, L"archive.tar (2).gz"},
    // No extension, or a dot that starts the name: the number goes at the end.
    {L"README", 2, L"README (2)"},
    {L".hidden", 2, L".hidden (2)"},
    {L"a", 9999, L"a (9999)"},
    // A name that already carries a number gets one more.
    {L"photo (2).jpg", 2, L"photo (2) (2).jpg"},
    {L"\x043F\x0447\x0435\x043B\x0430 \xD83D\xDC1D.png", 2, L"\x043F\x0447\x0435\x043B\x0430 \xD83D\xDC1D (2).png"},
};

TEST(OwnPictureNames, NumberGoesBeforeTheExtension)
{
    for (const NumberCase &c : numberCases) {
        SCOPED_TRACE(Narrow(c.name) + " " + std::to_string(c.number));
        WCHAR numbered[PicturePathChars];
        ASSERT_TRUE(NumberFileName(numbered, ARRAYSIZE(numbered), c.name, c.number));
        EXPECT_EQ(std::wstring(numbered), c.numbered);
    }
}

TEST(OwnPictureNames, NumberedNameThatDoesNotFitItsBufferIsNone)
{
    WCHAR numbered[14];
    EXPECT_TRUE(NumberFileName(numbered, ARRAYSIZE(numbered), L"photo.jpg", 2));   // 14 with the terminator
    EXPECT_EQ(std::wstring(numbered), L"photo (2).jpg");
    EXPECT_FALSE(NumberFileName(numbered, ARRAYSIZE(numbered), L"photo.jpg", 10));
    EXPECT_STREQ(numbered, L"");
    EXPECT_FALSE(NumberFileName(numbered, 0, L"a.jpg", 1));
}

// The names used, as the folders hold them: the file system ignores case.
struct TakenNames {
    std::vector<std::wstring> names;
    int asked = 0;
};

BOOL IsTaken(const WCHAR *name, void *context)
{
    TakenNames *taken = (TakenNames *)context;
    ++taken->asked;
    for (const std::wstring &used : taken->names)
        if (CompareStringOrdinal(used.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL)
            return TRUE;
    return FALSE;
}

struct FreeNameCase {
    const char *what;
    const wchar_t *wanted;
    std::vector<std::wstring> taken;   // in either folder: the user's or the install folder's
    size_t longest;                    // characters the name may have
    const wchar_t *chosen;             // NULL: none
};

const FreeNameCase freeNameCases[] = {
    {"free", L"a.jpg", {L"b.jpg"}, 259, L"a.jpg"},
    {"used in the install folder", L"01.bmp", {L"01.bmp"}, 259, L"01 (2).bmp"},
    {"used in the user's folder, letter case aside", L"Photo.JPG", {L"photo.jpg"}, 259, L"Photo (2).JPG"},
    {"used in both, with the next numbers", L"a.jpg", {L"a.jpg", L"a (2).jpg", L"A (3).JPG"}, 259, L"a (4).jpg"},
    {"a gap is taken first", L"a.jpg", {L"a.jpg", L"a (3).jpg"}, 259, L"a (2).jpg"},
    {"no extension", L"notes", {L"notes", L"notes (2)"}, 259, L"notes (3)"},
    {"several dots", L"x.y.png", {L"x.y.png"}, 259, L"x.y (2).png"},
    // The length a path in the user's folder leaves for the name.
    {"fits exactly", L"a.jpg", {}, 5, L"a.jpg"},
    {"itself too long", L"ab.jpg", {}, 5, NULL},
    {"numbered fits exactly", L"a.jpg", {L"a.jpg"}, 9, L"a (2).jpg"},
    {"numbered one too long", L"a.jpg", {L"a.jpg"}, 8, NULL},
    {"the tenth is one longer", L"a.jpg",
     {L"a.jpg", L"a (2).jpg", L"a (3).jpg", L"a (4).jpg", L"a (5).jpg", L"a (6).jpg", L"a (7).jpg", L"a (8).jpg",
      L"a (9).jpg"},
     9, NULL},
};

TEST(OwnPictureNames, FirstFreeNameWithinTheLengthAllowed)
{
    for (const FreeNameCase &c : freeNameCases) {
        SCOPED_TRACE(c.what);
        TakenNames taken;
        taken.names = c.taken;
        WCHAR chosen[PicturePathChars];
        BOOL found = ChooseFreeFileName(chosen, ARRAYSIZE(chosen), c.wanted, c.longest, IsTaken, &taken);
        if (c.chosen == NULL) {
            EXPECT_FALSE(found) << Narrow(chosen);
            EXPECT_STREQ(chosen, L"");
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(std::wstring(chosen), c.chosen);
        }
    }
}

// Every name is taken but, where given, `free`; the names asked about are counted.
struct AllTakenBut {
    const wchar_t *free;
    int asked;
};

BOOL IsTakenButOne(const WCHAR *name, void *context)
{
    AllTakenBut *taken = (AllTakenBut *)context;
    ++taken->asked;
    return taken->free == NULL || wcscmp(name, taken->free) != 0;
}

TEST(OwnPictureNames, GivesUpAfterTheLastNumberTried)
{
    AllTakenBut everything = {NULL, 0};
    WCHAR chosen[PicturePathChars];
    EXPECT_FALSE(ChooseFreeFileName(chosen, ARRAYSIZE(chosen), L"a.jpg", 259, IsTakenButOne, &everything));
    EXPECT_EQ(everything.asked, NumberedNamesTried);
    AllTakenBut lastFree = {L"a (9999).jpg", 0};
    EXPECT_TRUE(ChooseFreeFileName(chosen, ARRAYSIZE(chosen), L"a.jpg", 259, IsTakenButOne, &lastFree));
    EXPECT_EQ(std::wstring(chosen), L"a (9999).jpg");
    EXPECT_EQ(lastFree.asked, NumberedNamesTried);
}

// folder + "\" + subfolder + "\" + name fits 259 characters and the terminator.
TEST(OwnPictureNames, LongestNameIsWhatThePathLeaves)
{
    std::wstring folder = L"C:\\Users\\Ann\\AppData\\Roaming\\Morvell\\Tickabee";
    EXPECT_EQ(LongestFileNameIn(folder.c_str(), L"Image"), 259 - folder.size() - 7);
    EXPECT_EQ(LongestFileNameIn(folder.c_str(), L"Wall paper"), 259 - folder.size() - 12);
    std::wstring full(259 - 7, L'f');
    EXPECT_EQ(LongestFileNameIn(full.c_str(), L"Image"), 0u);
    std::wstring beyond(300, L'f');
    EXPECT_EQ(LongestFileNameIn(beyond.c_str(), L"Image"), 0u);
    // The name it allows makes a path that BuildPicturePath still takes, one more does not.
    std::wstring name(LongestFileNameIn(folder.c_str(), L"Image"), L'n');
    WCHAR path[PicturePathChars];
    EXPECT_TRUE(BuildPicturePath(path, ARRAYSIZE(path), folder.c_str(), L"Image", name.c_str()));
    EXPECT_FALSE(BuildPicturePath(path, ARRAYSIZE(path), folder.c_str(), L"Image", (name + L"n").c_str()));
}

struct FilterCase {
    const char *what;
    const wchar_t *before;
    const wchar_t *extensions;
    size_t chars;
    const wchar_t *after;
    int appended;
};

const FilterCase filterCases[] = {
    {"the first list", L"", L".bmp,.dib,.rle", 64, L"*.bmp;*.dib;*.rle", 3},
    {"after others", L"*.bmp", L".jpeg,.jpe,.jpg,.jfif,.exif", 64, L"*.bmp;*.jpeg;*.jpe;*.jpg;*.jfif;*.exif", 5},
    {"each once, letter case aside", L"*.tif;*.JPG", L".tiff,.tif,.jpg", 64, L"*.tif;*.JPG;*.tiff", 1},
    {"a longer one that begins alike is another", L"*.tif", L".ti,.tiff", 64, L"*.tif;*.ti;*.tiff", 2},
    {"separated by semicolons, as Wine names some", L"*.gif", L".jpg;.jpeg;.jfif", 64, L"*.gif;*.jpg;*.jpeg;*.jfif", 3},
    {"none that is none", L"", L"jpg,.,,*.gif,.we bp,.a*b;.x?,.png", 64, L"*.png", 1},
    {"an empty list", L"*.gif", L"", 64, L"*.gif", 0},
    // 12 characters and the terminator: "*.bmp;*.heic" fits, one more does not.
    {"what fits", L"*.bmp", L".heic,.heif", 13, L"*.bmp;*.heic", 1},
    {"nothing fits", L"*.bmp", L".webp", 6, L"*.bmp", 0},
};

TEST(OwnPictureFilter, ExtensionsAppendedOnceEachWhileTheyFit)
{
    for (const FilterCase &c : filterCases) {
        SCOPED_TRACE(c.what);
        std::vector<WCHAR> pattern(c.chars, L'\0');
        wcsncpy(pattern.data(), c.before, c.chars - 1);
        EXPECT_EQ(AppendFilterExtensions(pattern.data(), c.chars, c.extensions), c.appended);
        EXPECT_EQ(std::wstring(pattern.data()), c.after);
    }
}

TEST(OwnPictureFilter, FileNameIsTheLastPartOfThePath)
{
    const struct {
        const wchar_t *path;
        const wchar_t *name;
    } cases[] = {
        {L"C:\\Users\\Ann\\Pictures\\cat.jpg", L"cat.jpg"},
        {L"Z:/tmp/dog.png", L"dog.png"},
        {L"plain.bmp", L"plain.bmp"},
        {L"C:\\folder\\", L""},
        {L"\\\\server\\share\\a b.gif", L"a b.gif"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::wstring(FileNamePart(c.path)), c.name) << Narrow(c.path);
}

}  // namespace

// A wallpaper fills the screen once it has more pixels than a quarter of the main monitor.
TEST(WallpaperFit, APictureLargerThanAQuarterOfTheScreenFillsIt)
{
    const struct {
        UINT width, height;
        int screenWidth, screenHeight;
        BOOL fills;
    } cases[] = {
        {4000, 3000, 1920, 1080, TRUE},    // a camera photo
        {960, 540, 1920, 1080, FALSE},     // exactly a quarter
        {961, 540, 1920, 1080, TRUE},      // a column more
        {1280, 960, 1920, 1080, TRUE},
        {64, 64, 1920, 1080, FALSE},       // a pattern
        {6000, 100, 1920, 1080, TRUE},     // a panorama strip of many pixels
        {540, 961, 1080, 1920, TRUE},      // a portrait monitor
        {32768, 32768, 65536, 65536, FALSE},   // exactly a quarter, in 64 bits (4 x 32768 x 32768 is 2 to the 32)
        {32769, 32768, 65536, 65536, TRUE},
        {0, 3000, 1920, 1080, FALSE},      // no picture
        {4000, 3000, 0, 1080, FALSE},      // no screen
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureFillsScreen(c.width, c.height, c.screenWidth, c.screenHeight), c.fills)
            << c.width << " x " << c.height << " on " << c.screenWidth << " x " << c.screenHeight;
}
