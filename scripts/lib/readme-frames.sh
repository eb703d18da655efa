# Sourced by scripts/readme-pictures and tests/docs_pictures.sh: the README's frames of the
# clock, which the render tool draws and docs/ keeps. One entry a line:
#   FILE|RENDER TOOL ARGUMENTS|USER SETTINGS
# the PNG's name in docs/, the size, time and options given to tickabee-render.exe (it
# writes the PNG named between the time and the options), and the
# values under HKCU\Software\Morvell\Tickabee it is drawn with (NAME=VALUE, separated by ";";
# a value 0x... is a DWORD, anything else a string). A new picture is one more line.
readme_frames=(
  "clock-1024x768.png|1024x768 10:08:30|"
  "preview-152x112.png|152x112 10:08:30 --preview|"
  "clock-800x600.png|800x600 03:07:45|baseColor=0x003C14DC;fileBack=32.png;fileDial=02.png;text=Busy bee!"
  "clock-date-1024x768.png|1024x768 2026-12-18T10:08:30|showDate=0x1"
  "clock-1920x1080.png|1920x1080 2026-12-18T10:10:30|baseColor=0x0000FFFF;fileDial=02.png;showDate=0x1;text=Joyeux Noël, Zoé!"
  "photo-1920x1080.png|1920x1080 2026-12-18T10:10:30|style=0x1;fileDial=05.jpg;showDate=0x1"
)

readme_settings_key='HKCU\Software\Morvell\Tickabee'

readme_install_key='HKLM\Software\Morvell\Tickabee'

# readme_use_pictures BUILD_DIR: the install path of the current prefix points at the
# build's own pictures (BUILD_DIR/pictures), in the registry views of both builds.
readme_use_pictures() {
  wine_set_install_path "$1/pictures"
}

# readme_forget_pictures: removes what readme_use_pictures and readme_render_frame set.
readme_forget_pictures() {
  local view
  for view in 32 64; do
    wine reg delete "$readme_install_key" /v 'Install path' /f "/reg:$view" >/dev/null 2>&1
  done
  wine reg delete "$readme_settings_key" /f >/dev/null 2>&1
  return 0
}

# readme_render_frame RENDER_EXE ENTRY OUT_DIR: draws one entry into OUT_DIR/FILE with the
# entry's settings (and the defaults for the rest); the user's settings are left removed.
readme_render_frame() {
  local tool=$1 entry=$2 out=$3 file arguments settings setting name value
  local -a words list
  IFS='|' read -r file arguments settings <<<"$entry"
  read -ra words <<<"$arguments"
  IFS=';' read -ra list <<<"$settings"
  wine reg delete "$readme_settings_key" /f >/dev/null 2>&1 || true
  for setting in "${list[@]}"; do
    name=${setting%%=*}
    value=${setting#*=}
    if [[ $value == 0x* ]]; then
      wine reg add "$readme_settings_key" /v "$name" /t REG_DWORD /d "$value" /f >/dev/null 2>&1
    else
      wine reg add "$readme_settings_key" /v "$name" /t REG_SZ /d "$value" /f >/dev/null 2>&1
    fi
  done
  local out_windows status=0
  out_windows=$(winepath -w "$(cd "$out" && pwd)" 2>/dev/null)
  # The size and the time, the PNG, then any options.
  wine "$tool" "${words[@]:0:2}" "$out_windows\\$file" "${words[@]:2}" || status=$?
  wine reg delete "$readme_settings_key" /f >/dev/null 2>&1 || true
  return $status
}
