// The clock's typefaces: Tickabee's own, loaded privately from a font file the program
// carries, and the choice of the family a text is drawn in.
#pragma once
#include <windows.h>

#include "render/gdiplus_flat.h"

extern const WCHAR installedTypefaceName[];   // "BD Cartoon Shout": drawn in wherever it is installed

// Tickabee's own typeface, in a font collection of the process's own (never installed
// into the system). An empty record (no collection) is a typeface that did not load.
struct ClockTypeface {
    GpFontCollection *collection;
    WCHAR familyName[LF_FACESIZE];
    const BYTE *cmap;   // the font's character map, inside the font file's bytes
    DWORD cmapSize;
};

// Loads the TrueType font of `module`'s RCDATA resource `resource` into a private
// collection. The resource's bytes must stay (a module's resources do, for as long as it is
// loaded). FALSE, with an empty record, when the resource is missing or is no usable font.
BOOL LoadClockTypeface(HMODULE module, LPCWSTR resource, ClockTypeface *typeface);
// Releases the collection; the record is empty afterwards.
void ReleaseClockTypeface(ClockTypeface *typeface);

// A table of a TrueType font file by its tag ('cmap' is 0x636D6170); FALSE where the file
// has none or its directory is damaged.
BOOL FindFontTable(const BYTE *font, DWORD fontSize, DWORD tag, const BYTE **table, DWORD *tableSize);

// Whether a character map (the 'cmap' table) gives `codePoint` a glyph, through its Unicode
// subtable of format 12 (every plane) or 4 (the basic plane). A damaged table has none.
BOOL CmapHasCharacter(const BYTE *cmap, DWORD cmapSize, UINT32 codePoint);

enum {
    TextCodePointsMax = 260   // the code points of one text that a choice of family looks at
};

// The characters of `text` a family must have to draw it: its code points (surrogate pairs
// joined), without white space, controls and the invisible format characters (joiners,
// variation selectors). Returns how many, at most `capacity`.
int TextCodePoints(const WCHAR *text, UINT32 *codePoints, int capacity);

// The family to draw the whole of `text` in: "BD Cartoon Shout" where it is installed and has
// every character, else Tickabee's own typeface where it has them, else the first of the
// system's families that has them all (the ones Windows ships for each script first, then any
// installed), else the one that has most. NULL when neither "BD Cartoon Shout" nor
// Tickabee's typeface is there: then no text is drawn. The caller deletes the family.
GpFontFamily *ChooseTextFamily(const WCHAR *text, const ClockTypeface *typeface);

// For text a control draws through GDI (the options dialog's text box): whether the installed
// family `family` has every character of `text`, read from its character map.
BOOL FamilyHasText(const WCHAR *family, const WCHAR *text);

// The installed family to show the whole of `text` in a control: the first of the system's
// families that has every character (the ones Windows ships for each script first, then any
// installed), else the one that has most. Its name goes into `name` (LF_FACESIZE characters);
// FALSE when no family could be read.
BOOL ChooseSystemFamilyName(const WCHAR *text, WCHAR *name);
