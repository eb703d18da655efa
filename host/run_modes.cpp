// The program from start to end: start-up, the run mode the command line chooses, shut-down.
#include "host/host.h"

#include "dialogs/dialogs.h"
#include "host/face_worker.h"
#include "host/password.h"
#include "host/saver_window.h"
#include "host/startup.h"
#include "render/gdiplus_flat.h"
#include "resources/resource.h"
#include "settings/string_table.h"

enum {
    FaceJobExitWaitMs = 100   // at the end, how long a face still being drawn may hold the exit up
};

int RunSaverWindow(HINSTANCE instance, int showCommand)
{
    if (RegisterSaverClass(instance) == 0 || CreateSaverWindow(instance, showCommand) == NULL) {
        ShowFatalMessage(IDS_WINDOW_FAILED);
        return 1;
    }
    UINT previousState = 0;
    if (host.runMode == RunModeSaver)
        SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, 1, &previousState, 0);
    MSG message;
    ZeroMemory(&message, sizeof(message));
    while (GetMessageW(&message, NULL, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (host.runMode == RunModeSaver)
        SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, 0, &previousState, 0);
    // A face still being drawn (a large picture decoding) must not keep the saver on the
    // screen, nor may GDI+ shut down under it: the process ends at once instead.
    if (!WaitForFaceJobs(FaceJobExitWaitMs))
        TerminateProcess(GetCurrentProcess(), (UINT)message.wParam);
    return (int)message.wParam;
}

int RunTickabee(HINSTANCE instance, int showCommand)
{
    ULONG_PTR gdiplusToken = 0;
    UINT failure = StartTickabee(instance, &gdiplusToken);
    if (failure != 0) {
        ShowFatalMessage(failure);
        return 1;
    }

    SaverCommand command;
    ParseSaverCommandLine(GetCommandLineW(), &command);
    host.runMode = command.mode;
    if (command.hasHandleText)
        host.parentWindow = ParentWindowFor(host.runMode, command.handleText);

    int exitCode = 0;
    switch (host.runMode) {
    case RunModePreview:
        // No window to preview in (the control panel may have closed meanwhile): nothing to do.
        if (host.parentWindow != NULL)
            exitCode = RunSaverWindow(instance, showCommand);
        break;
    case RunModeConfigure: {
        // The dialog edits a copy of the settings start-up read, and stores its own on OK. Without
        // its template (a damaged program file) it cannot open: said as for a window that cannot be made.
        OptionsDialogInputs inputs = {instance, host.settings.installFolder, host.settings.userFolder, &host.settings,
                                      NULL};
        LPCDLGTEMPLATEW options = LoadDialogTemplate(instance, IDD_OPTIONS);
        if (options == NULL
            || DialogBoxIndirectParamW(instance, options, host.parentWindow, OptionsDialogProc, (LPARAM)&inputs) == -1) {
            ShowFatalMessage(IDS_WINDOW_FAILED);
            exitCode = 1;
        }
        break;
    }
    case RunModeChangePassword:
        exitCode = ChangeSaverPassword(host.parentWindow);
        break;
    default:
        exitCode = RunSaverWindow(instance, showCommand);
        break;
    }
    StopTickabee(gdiplusToken);
    return exitCode;
}
