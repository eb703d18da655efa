; Setup's own texts in Japanese (the pages' and messages' texts the Modern UI's language file
; does not have). tickabee.nsi includes one such file for each of its languages.
LangString LangDialogTitle ${LANG_JAPANESE} "インストーラーの言語"
LangString LangDialogInfo ${LANG_JAPANESE} "言語を選択してください。"
LangString WelcomeText ${LANG_JAPANESE} "Tickabee は、あなた自身の画像でできた大きくて楽しい時計です。コンピューターが休んでいる間に表示されます。$\r$\n$\r$\nセットアップは、スクリーン セーバーとその画像をインストールします。「次へ」をクリックし続行します。"
LangString DirectoryText ${LANG_JAPANESE} "Tickabee は、このフォルダーのサブフォルダー $\"Wall paper$\" と $\"Image$\" に画像を保存します。後でそこに置いた画像は、Tickabee の設定に表示されます。"
LangString FinishText ${LANG_JAPANESE} "Tickabee がインストールされました。スクリーン セーバーの設定から使用できます。"
LangString MakeSaverText ${LANG_JAPANESE} "Tickabee をスクリーン セーバーにする"
LangString OpenSettingsText ${LANG_JAPANESE} "Tickabee の設定を開く"
LangString ClosingSaver ${LANG_JAPANESE} "実行中の Tickabee を閉じています"
LangString SaverFileLine ${LANG_JAPANESE} "スクリーン セーバー: $SaverFolder\tickabee.scr"
LangString MsiInstalled ${LANG_JAPANESE} "Tickabee は Windows インストーラー パッケージで既にインストールされています。先に [設定] > [アプリ] から削除してください。"
LangString RestartQuestion ${LANG_JAPANESE} "Tickabee は使用中でした: 最後のファイルは Windows の再起動時に削除されます。今すぐ再起動しますか?"
