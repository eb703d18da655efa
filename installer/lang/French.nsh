; Setup's own texts in French (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_FRENCH} "Langue du programme d'installation"
LangString LangDialogInfo ${LANG_FRENCH} "Veuillez choisir une langue."
LangString WelcomeText ${LANG_FRENCH} "Tickabee est une grande horloge joyeuse faite de vos propres images, affichée pendant que votre ordinateur se repose.$\r$\n$\r$\nLe programme d'installation installe l'écran de veille et ses images. Cliquez sur Suivant pour continuer."
LangString DirectoryText ${LANG_FRENCH} "Tickabee garde ses images dans ce dossier, dans les sous-dossiers $\"Wall paper$\" et $\"Image$\". Les images que vous y placerez plus tard apparaîtront dans les paramètres de Tickabee."
LangString FinishText ${LANG_FRENCH} "Tickabee est installé. Vous le trouverez dans les Paramètres de l'écran de veille."
LangString MakeSaverText ${LANG_FRENCH} "Faire de Tickabee mon écran de veille"
LangString OpenSettingsText ${LANG_FRENCH} "Ouvrir les paramètres de Tickabee"
LangString ClosingSaver ${LANG_FRENCH} "Fermeture de Tickabee en cours d'exécution"
LangString SaverFileLine ${LANG_FRENCH} "Écran de veille : $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_FRENCH} "Tickabee est déjà installé par son package Windows Installer. Supprimez-le d'abord dans Paramètres > Applications."
LangString RestartQuestion ${LANG_FRENCH} "Tickabee était en cours d'utilisation : ses derniers fichiers seront supprimés au redémarrage de Windows. Redémarrer maintenant ?"
