# Sourced by the scripts: a private Wine session for Tickabee's programs.
#   wine_session_start PREFIX [SCREEN]  starts Xvfb (unless USE_DISPLAY=1 and $DISPLAY is set),
#                                       creates the prefix if needed, starts a persistent wineserver
#   wine_session_stop                   stops what wine_session_start started
#   wine_env PREFIX                     the environment every Wine program of ours runs in
#   wine_session_check                  fails with a message unless a session serves $WINEPREFIX
#   wine_set_install_path FOLDER        points the saver's "Install path" at FOLDER
#   wine_session_keep_desktop PROGRAM   keeps the session's desktop up with a keeper program
# The prefix never is the user's own: callers pass one inside the build tree.

wine_session_xvfb_pid=""

# Every Wine process of ours runs with the address space laid out without randomisation
# (setarch -R; every process it starts inherits that). With randomisation, about one start
# in 3,000 of a 64-bit program fails under load before the program runs: start.exe says
# "ShellExecuteEx failed: Internal error", and a CreateProcess in a test fails the same way.
# In 16,220 starts of a test program each way, 5 failed with randomisation, none without.
# A command that starts Wine through another program (timeout, env) puts setarch -R first.
wine() { setarch -R wine "$@"; }
wineboot() { setarch -R wineboot "$@"; }
wineserver() { setarch -R wineserver "$@"; }
winepath() { setarch -R winepath "$@"; }

# The one place the Wine environment is set. WINEDEBUG keeps a value of the caller's (for
# a trace while debugging); the DLL overrides (no Mono or Gecko installer at the first start)
# and the 64-bit prefix are always ours.
wine_env() {
  export WINEPREFIX=$1
  if [ -d "$1" ]; then WINEPREFIX=$(cd "$1" && pwd); fi
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  export WINEARCH=win64
}

# Whether a wineserver serves $WINEPREFIX: it works in a folder named after the prefix's
# device and inode (server-DEV-INODE, in hex), whatever the path the prefix was named by,
# and in the prefix itself while it saves the registry there.
wine_server_running() {
  local device inode folder pid cwd
  read -r device inode < <(stat -c '%D %i' "$WINEPREFIX" 2>/dev/null) || return 1
  folder=server-$device-$(printf '%x' "$inode")
  for pid in $(pgrep wineserver); do
    cwd=$(readlink "/proc/$pid/cwd" 2>/dev/null) || continue
    if [[ $cwd == */"$folder" ]] || [ "$cwd" -ef "$WINEPREFIX" ]; then
      return 0
    fi
  done
  return 1
}

# Without a session, the first Wine programs of a parallel test run would each create the
# prefix and start a wineserver of their own, racing one another: refuse at once instead.
wine_session_check() {
  local start="start one first: scripts/test does, or '. scripts/lib/wine.sh; wine_session_start PREFIX'"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "no Wine session: $WINEPREFIX is no Wine prefix (yet); $start" >&2
    return 1
  fi
  if ! wine_server_running; then
    echo "no Wine session: no wineserver runs for $WINEPREFIX; $start" >&2
    return 1
  fi
  if [ -z "${DISPLAY:-}" ]; then
    echo "no Wine session: DISPLAY is not set (no X server); $start" >&2
    return 1
  fi
}

# Starts Xvfb on the first free display and waits (at most 30 s) until it has opened it;
# arguments after the screen go to Xvfb.
wine_session_xvfb_start() {
  local screen=$1 display_file log number="" i
  shift
  display_file=$(mktemp)
  log=$(mktemp)
  Xvfb "$@" -screen 0 "$screen" -nolisten tcp -displayfd 3 3>"$display_file" >/dev/null 2>"$log" &
  wine_session_xvfb_pid=$!
  for ((i = 0; i < 300; i++)); do
    # A whole line only: the display number and its newline.
    read -r number <"$display_file" && break
    number=""
    if ! kill -0 "$wine_session_xvfb_pid" 2>/dev/null; then
      wait "$wine_session_xvfb_pid" 2>/dev/null
      echo "Xvfb ended (status $?) before it opened a display:" >&2
      tail -n 5 "$log" >&2
      wine_session_xvfb_pid=""
      break
    fi
    sleep 0.1
  done
  if [ -z "$number" ] && [ -n "$wine_session_xvfb_pid" ]; then
    echo "Xvfb opened no display within 30 s; stopping it" >&2
    kill "$wine_session_xvfb_pid" 2>/dev/null
    wait "$wine_session_xvfb_pid" 2>/dev/null
    wine_session_xvfb_pid=""
  fi
  rm -f "$display_file" "$log"
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
}

wine_session_start() {
  local prefix=$1 screen=${2:-1024x768x24}
  mkdir -p "$prefix"
  wine_env "$prefix"

  if [ "${USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
    :
  else
    wine_session_xvfb_start "$screen" || return 1
  fi

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating Wine prefix $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  wineserver -p
  # Never show Wine's crash dialog: a crashing test program just fails.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
}

# Wine starts the desktop process from the first program that needs it, and the desktop
# inherits that program's output. Under ctest that is a test's output pipe, which then
# stays open (and ctest waits, to the test's time limit) until the desktop's last user
# ends. PROGRAM (tests/wine_session_keeper.exe) joins the desktop before any test and stays
# until wine_session_stop, so the desktop never ends between two tests and never starts
# from a test. Waits (at most 30 s) until the keeper says it has joined.
wine_session_keep_desktop() {
  local ready i
  ready=$(mktemp)
  # Its output goes to a file, which the desktop may keep open without holding up anyone.
  wine "$1" </dev/null >"$ready" 2>/dev/null &
  for ((i = 0; i < 300; i++)); do
    if grep -q '^ready' "$ready" 2>/dev/null; then
      rm -f "$ready"
      return 0
    fi
    sleep 0.1
  done
  rm -f "$ready"
  echo "the desktop keeper $1 did not start within 30 s" >&2
  return 1
}

wine_session_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "$wine_session_xvfb_pid" ]; then
    kill "$wine_session_xvfb_pid" >/dev/null 2>&1 || true
    wait "$wine_session_xvfb_pid" 2>/dev/null || true
    wine_session_xvfb_pid=""
  fi
}

# The saver finds its pictures under HKLM "Install path". The 32-bit build reads the
# 32-bit registry view, the 64-bit build the 64-bit one: both get the folder.
wine_set_install_path() {
  local folder view
  folder=$(winepath -w "$(cd "$1" && pwd)" 2>/dev/null) || return 1
  for view in 32 64; do
    wine reg add 'HKLM\Software\Morvell\Tickabee' /v 'Install path' /t REG_SZ /d "$folder" /f "/reg:$view" \
      >/dev/null 2>&1 || return 1
  done
}

# Used by the two below: a private Xvfb of one screen of SIZE (WxH) that keeps its RandR
# monitors and modes when its last client leaves (-noreset); it is wine_session_stop's to end.
wine_session_xvfb_noreset() {
  wine_session_xvfb_start "$1x24" -noreset
}

# Wine reads the displays when a session starts: a new persistent wineserver after the change.
wine_session_restart_server() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p
}

# wine_session_monitors PREFIX PRIMARY WxH+X+Y...  a session like wine_session_start's on a
#   private Xvfb that shows several monitors to Wine: an X screen the size of their bounding
#   box, one RandR monitor a rectangle (X and Y from 0), Wine's own RandR use off so that it
#   reads those monitors, and PRIMARY (an index into the list) as Windows' main monitor. The
#   prefix's registry is changed: give it a prefix of its own. wine_session_stop ends it.
wine_session_monitors() {
  local prefix=$1 primary=$2; shift 2
  local width=0 height=0 monitor w h x y
  for monitor in "$@"; do
    IFS='x+' read -r w h x y <<<"$monitor"
    [ $((x + w)) -gt "$width" ] && width=$((x + w))
    [ $((y + h)) -gt "$height" ] && height=$((y + h))
  done
  wine_session_xvfb_noreset "${width}x${height}"
  local index=0 output=screen
  for monitor in "$@"; do
    IFS='x+' read -r w h x y <<<"$monitor"
    # The physical size in millimetres, as for a 96-dpi monitor.
    xrandr --setmonitor "M$index" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" "$output" >/dev/null
    output=none
    index=$((index + 1))
  done
  USE_DISPLAY=1 wine_session_start "$prefix"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /t REG_SZ /d "$primary" /f >/dev/null 2>&1
  wine_session_restart_server
}

# wine_session_display_modes PREFIX WxH WxH...  a session on a private Xvfb of one monitor of
#   the first size, whose X screen also offers the other sizes as modes: a 64-bit Windows
#   program can change to them (ChangeDisplaySettingsEx), and Wine then tells the other
#   windows (WM_DISPLAYCHANGE). Wine's own RandR use is on: values wine_session_monitors
#   left in the prefix are removed. wine_session_stop ends it.
wine_session_display_modes() {
  local prefix=$1 first=$2; shift 2
  local size w h
  wine_session_xvfb_noreset "$first"
  for size in "$@"; do
    IFS='x' read -r w h <<<"$size"
    # Any timings do for Xvfb; the mode needs a name of its own.
    xrandr --newmode "${size}_mode" 60 "$w" $((w + 8)) $((w + 16)) $((w + 24)) "$h" $((h + 1)) $((h + 2)) $((h + 3)) >/dev/null
    xrandr --addmode screen "${size}_mode" >/dev/null
  done
  USE_DISPLAY=1 wine_session_start "$prefix"
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1 || true
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /f >/dev/null 2>&1 || true
  wine_session_restart_server
}
