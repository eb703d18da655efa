; Setup's own texts in Polish (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_POLISH} "Język instalatora"
LangString LangDialogInfo ${LANG_POLISH} "Wybierz język."
LangString WelcomeText ${LANG_POLISH} "Tickabee to duży, wesoły zegar z Twoich własnych obrazów, wyświetlany, gdy komputer odpoczywa.$\r$\n$\r$\nInstalator zainstaluje wygaszacz ekranu i jego obrazy. Kliknij przycisk 'Dalej', aby kontynuować."
LangString DirectoryText ${LANG_POLISH} "Tickabee przechowuje swoje obrazy w tym folderze, w podfolderach $\"Wall paper$\" i $\"Image$\". Obrazy, które później tam umieścisz, pojawią się w ustawieniach programu Tickabee."
LangString FinishText ${LANG_POLISH} "Program Tickabee jest zainstalowany. Znajdziesz go w Ustawieniach wygaszacza ekranu."
LangString MakeSaverText ${LANG_POLISH} "Ustaw Tickabee jako mój wygaszacz ekranu"
LangString OpenSettingsText ${LANG_POLISH} "Otwórz ustawienia programu Tickabee"
LangString ClosingSaver ${LANG_POLISH} "Zamykanie działającego programu Tickabee"
LangString SaverFileLine ${LANG_POLISH} "Wygaszacz ekranu: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_POLISH} "Program Tickabee jest już zainstalowany z pakietu Instalatora Windows. Najpierw usuń go w obszarze Ustawienia > Aplikacje."
LangString RestartQuestion ${LANG_POLISH} "Program Tickabee był używany: jego ostatnie pliki zostaną usunięte po ponownym uruchomieniu systemu Windows. Uruchomić ponownie teraz?"
