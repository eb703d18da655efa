; Setup's own texts in Dutch (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_DUTCH} "Taal van het installatieprogramma"
LangString LangDialogInfo ${LANG_DUTCH} "Kies een taal."
LangString WelcomeText ${LANG_DUTCH} "Tickabee is een grote, vrolijke klok van je eigen afbeeldingen, die verschijnt terwijl je computer rust.$\r$\n$\r$\nSetup installeert de schermbeveiliging en haar afbeeldingen. Klik op Volgende om verder te gaan."
LangString DirectoryText ${LANG_DUTCH} "Tickabee bewaart zijn afbeeldingen in deze map, in de submappen $\"Wall paper$\" en $\"Image$\". Afbeeldingen die je daar later neerzet, verschijnen in de instellingen van Tickabee."
LangString FinishText ${LANG_DUTCH} "Tickabee is geïnstalleerd. Je vindt het onder Instellingen voor schermbeveiliging."
LangString MakeSaverText ${LANG_DUTCH} "Tickabee als mijn schermbeveiliging gebruiken"
LangString OpenSettingsText ${LANG_DUTCH} "De instellingen van Tickabee openen"
LangString ClosingSaver ${LANG_DUTCH} "De actieve Tickabee wordt gesloten"
LangString SaverFileLine ${LANG_DUTCH} "Schermbeveiliging: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_DUTCH} "Tickabee is al geïnstalleerd met zijn Windows Installer-pakket. Verwijder het eerst via Instellingen > Apps."
LangString RestartQuestion ${LANG_DUTCH} "Tickabee was in gebruik: de laatste bestanden worden verwijderd wanneer Windows opnieuw opstart. Nu opnieuw opstarten?"
