// Keeps a Wine session's desktop up for a whole test run: joins the desktop and waits
// until the session ends (wine_session_stop ends every Wine process).
//
// Wine starts its desktop process (explorer.exe /desktop) from the first program that
// needs it, and that process inherits the program's standard output. Started from a test,
// it keeps the test's output pipe open until the desktop's last user ends, and ctest waits
// for the pipe as long as the test's time limit. Started from here, with no output at
// all, it is the keeper's alone. Prints "ready" once it has joined the desktop.
#include <windows.h>

#include <stdio.h>

int main()
{
    if (GetDesktopWindow() == NULL)
        return 1;
    printf("ready\n");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
