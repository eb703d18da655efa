; Setup's own texts in Spanish (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_SPANISH} "Idioma del instalador"
LangString LangDialogInfo ${LANG_SPANISH} "Selecciona un idioma."
LangString WelcomeText ${LANG_SPANISH} "Tickabee es un reloj grande y alegre hecho con tus propias imágenes, que se muestra mientras el equipo descansa.$\r$\n$\r$\nEl programa de instalación instala el protector de pantalla y sus imágenes. Haz clic en Siguiente para continuar."
LangString DirectoryText ${LANG_SPANISH} "Tickabee guarda sus imágenes en esta carpeta, en las subcarpetas $\"Wall paper$\" e $\"Image$\". Las imágenes que pongas ahí más adelante aparecerán en la configuración de Tickabee."
LangString FinishText ${LANG_SPANISH} "Tickabee está instalado. Lo encontrarás en la Configuración del protector de pantalla."
LangString MakeSaverText ${LANG_SPANISH} "Usar Tickabee como mi protector de pantalla"
LangString OpenSettingsText ${LANG_SPANISH} "Abrir la configuración de Tickabee"
LangString ClosingSaver ${LANG_SPANISH} "Cerrando el Tickabee en ejecución"
LangString SaverFileLine ${LANG_SPANISH} "Protector de pantalla: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_SPANISH} "Tickabee ya está instalado mediante su paquete de Windows Installer. Quítalo primero en Configuración > Aplicaciones."
LangString RestartQuestion ${LANG_SPANISH} "Tickabee estaba en uso: sus últimos archivos se quitarán cuando Windows se reinicie. ¿Reiniciar ahora?"
