#include "render/clock.h"

// Set at build time (CMake cache variable TICKABEE_HOME_PAGE).
const char homePageAddress[] = TICKABEE_HOME_PAGE;
const WCHAR wideHomePageAddress[] = L"" TICKABEE_HOME_PAGE;
