; Setup's own texts in English (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_ENGLISH} "Installer Language"
LangString LangDialogInfo ${LANG_ENGLISH} "Please select a language."
LangString WelcomeText ${LANG_ENGLISH} "Tickabee is a big, cheerful clock made of your own pictures, shown while your computer rests.$\r$\n$\r$\nSetup installs the screen saver and its pictures. Click Next to continue."
LangString DirectoryText ${LANG_ENGLISH} "Tickabee keeps its pictures in this folder, in the sub-folders $\"Wall paper$\" and $\"Image$\". Pictures you put there later show up in Tickabee's settings."
LangString FinishText ${LANG_ENGLISH} "Tickabee is installed. You find it under Screen Saver Settings."
LangString MakeSaverText ${LANG_ENGLISH} "Make Tickabee my screen saver"
LangString OpenSettingsText ${LANG_ENGLISH} "Open Tickabee's settings"
LangString ClosingSaver ${LANG_ENGLISH} "Closing the running Tickabee"
LangString SaverFileLine ${LANG_ENGLISH} "Screen saver: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_ENGLISH} "Tickabee is already installed by its Windows Installer package. Remove it in Settings > Apps first."
LangString RestartQuestion ${LANG_ENGLISH} "Tickabee was in use: its last files are removed when Windows restarts. Restart now?"
