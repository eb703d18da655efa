// Reports the system's screen-saver-running state as its exit code (0 off, 1 on,
// 2 when it cannot be read). A fresh process each time, so that nothing of the
// state is cached by the asking process.
#include <windows.h>

int main()
{
    BOOL running = FALSE;
    if (!SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0))
        return 2;
    return running ? 1 : 0;
}
