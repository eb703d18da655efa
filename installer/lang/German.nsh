; Setup's own texts in German (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_GERMAN} "Installationssprache"
LangString LangDialogInfo ${LANG_GERMAN} "Bitte wählen Sie eine Sprache."
LangString WelcomeText ${LANG_GERMAN} "Tickabee ist eine große, fröhliche Uhr aus Ihren eigenen Bildern, die erscheint, während Ihr Computer ruht.$\r$\n$\r$\nSetup installiert den Bildschirmschoner und seine Bilder. Klicken Sie auf Weiter, um fortzufahren."
LangString DirectoryText ${LANG_GERMAN} "Tickabee bewahrt seine Bilder in diesem Ordner auf, in den Unterordnern $\"Wall paper$\" und $\"Image$\". Bilder, die Sie später dort ablegen, erscheinen in den Einstellungen von Tickabee."
LangString FinishText ${LANG_GERMAN} "Tickabee ist installiert. Sie finden es in den Bildschirmschonereinstellungen."
LangString MakeSaverText ${LANG_GERMAN} "Tickabee als Bildschirmschoner verwenden"
LangString OpenSettingsText ${LANG_GERMAN} "Einstellungen von Tickabee öffnen"
LangString ClosingSaver ${LANG_GERMAN} "Das laufende Tickabee wird geschlossen"
LangString SaverFileLine ${LANG_GERMAN} "Bildschirmschoner: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_GERMAN} "Tickabee ist bereits mit seinem Windows Installer-Paket installiert. Entfernen Sie es zuerst unter Einstellungen > Apps."
LangString RestartQuestion ${LANG_GERMAN} "Tickabee wurde verwendet: Die letzten Dateien werden beim Neustart von Windows entfernt. Jetzt neu starten?"
