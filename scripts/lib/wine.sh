# Sourced by the scripts: a private Wine session for Tickabee's programs.
#   wine_session_start PREFIX [SCREEN]  starts Xvfb (unless USE_DISPLAY=1 and $DISPLAY is set),
#                                       creates the prefix if needed, starts a persistent wineserver
#   wine_session_stop                   stops what wine_session_start started
# The prefix never is the user's own: callers pass one inside the build tree.

wine_session_xvfb_pid=""

wine_session_start() {
  local prefix=$1 screen=${2:-1024x768x24}
  mkdir -p "$prefix"
  export WINEPREFIX=$(cd "$prefix" && pwd)
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  export WINEARCH=win64

  if [ "${USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
    :
  else
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -screen 0 "$screen" -nolisten tcp -displayfd 3 3>"$fifo" >/dev/null 2>&1 &
    wine_session_xvfb_pid=$!
    local number
    read -r number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$number"
  fi

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating Wine prefix $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  wineserver -p
  # The typeface the clock asks for is stood in for by a free TrueType font.
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'BD Cartoon Shout' /t REG_SZ /d 'Tomson Talks' /f >/dev/null 2>&1
  # Never show Wine's crash dialog: a crashing test program just fails.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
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
