; Setup's own texts in Italian (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_ITALIAN} "Lingua del programma di installazione"
LangString LangDialogInfo ${LANG_ITALIAN} "Seleziona una lingua."
LangString WelcomeText ${LANG_ITALIAN} "Tickabee è un grande orologio allegro fatto con le tue immagini, mostrato mentre il computer riposa.$\r$\n$\r$\nIl programma di installazione installa lo screen saver e le sue immagini. Per proseguire, seleziona 'Avanti'."
LangString DirectoryText ${LANG_ITALIAN} "Tickabee tiene le sue immagini in questa cartella, nelle sottocartelle $\"Wall paper$\" e $\"Image$\". Le immagini che vi metterai in seguito compariranno nelle impostazioni di Tickabee."
LangString FinishText ${LANG_ITALIAN} "Tickabee è installato. Lo trovi in Impostazioni screen saver."
LangString MakeSaverText ${LANG_ITALIAN} "Usa Tickabee come screen saver"
LangString OpenSettingsText ${LANG_ITALIAN} "Apri le impostazioni di Tickabee"
LangString ClosingSaver ${LANG_ITALIAN} "Chiusura di Tickabee in esecuzione"
LangString SaverFileLine ${LANG_ITALIAN} "Screen saver: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_ITALIAN} "Tickabee è già installato dal suo pacchetto di Windows Installer. Rimuovilo prima in Impostazioni > App."
LangString RestartQuestion ${LANG_ITALIAN} "Tickabee era in uso: i suoi ultimi file verranno rimossi al riavvio di Windows. Riavviare ora?"
