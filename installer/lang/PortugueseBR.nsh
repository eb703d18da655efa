; Setup's own texts in Brazilian Portuguese (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_PORTUGUESEBR} "Idioma do instalador"
LangString LangDialogInfo ${LANG_PORTUGUESEBR} "Selecione um idioma."
LangString WelcomeText ${LANG_PORTUGUESEBR} "Tickabee é um relógio grande e alegre feito com suas próprias imagens, exibido enquanto o computador descansa.$\r$\n$\r$\nO instalador instala a proteção de tela e suas imagens. Clique em Próximo para continuar."
LangString DirectoryText ${LANG_PORTUGUESEBR} "O Tickabee guarda suas imagens nesta pasta, nas subpastas $\"Wall paper$\" e $\"Image$\". As imagens que você colocar lá depois aparecerão nas configurações do Tickabee."
LangString FinishText ${LANG_PORTUGUESEBR} "O Tickabee está instalado. Você o encontra em Configurações de Proteção de Tela."
LangString MakeSaverText ${LANG_PORTUGUESEBR} "Usar o Tickabee como minha proteção de tela"
LangString OpenSettingsText ${LANG_PORTUGUESEBR} "Abrir as configurações do Tickabee"
LangString ClosingSaver ${LANG_PORTUGUESEBR} "Fechando o Tickabee em execução"
LangString SaverFileLine ${LANG_PORTUGUESEBR} "Proteção de tela: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_PORTUGUESEBR} "O Tickabee já está instalado pelo seu pacote do Windows Installer. Remova-o primeiro em Configurações > Aplicativos."
LangString RestartQuestion ${LANG_PORTUGUESEBR} "O Tickabee estava em uso: seus últimos arquivos serão removidos quando o Windows reiniciar. Reiniciar agora?"
