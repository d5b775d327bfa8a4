#!/usr/bin/env bash
# Start-up checks of the real game in a private X server (not run by ctest):
#   the window opens at the size the options ask for, the log holds the start-up lines in order,
#   the first frame is drawn (screenshot kept), a second copy shows its notice and exits with 0 while
#   the first keeps running, and closing the window shuts down in order with exit status 0.
# Usage: tests/xvfb/start_check.sh [BUILD_DIR]   (default build/start; needs xvfb xauth xdotool imagemagick)
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/start}
game=$build/bin/vantorel
[ -x "$game" ] || { echo "start_check: no game at $game"; exit 2; }
for tool in Xvfb xdotool xwininfo import convert python3; do
  command -v $tool >/dev/null || { echo "start_check: $tool missing (apt-get install -y xvfb xauth xdotool imagemagick)"; exit 2; }
done

work=$(mktemp -d)
display=$(( 200 + RANDOM % 600 ))
Xvfb :$display -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null; [ -n "${first:-}" ] && kill $first 2>/dev/null' EXIT
sleep 0.8
export DISPLAY=:$display HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share \
       XDG_STATE_HOME=$work/state ALSOFT_DRIVERS=null \
       LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
mkdir -p "$XDG_CONFIG_HOME/vantorel"
printf '[OPTIONS]\r\nFullScreen=0\r\nResolution=2\r\nFrameLimiter=1\r\n' > "$XDG_CONFIG_HOME/vantorel/Game.ini"
log=$XDG_STATE_HOME/vantorel/Vantorel.log
failures=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# Sends the window system's close request (what the close box does) to a window.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
w = int(sys.argv[1])
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = w
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, w, 0, 0, ctypes.byref(e))
x.XFlush(d)
PY
}

# Waits up to SECONDS for PID to end; sets $status to its exit status, or "timeout" (and kills it).
wait_exit() {
  local pid=$1 t=$(( $2 * 10 ))
  while [ $t -gt 0 ] && kill -0 "$pid" 2>/dev/null; do sleep 0.1; t=$((t - 1)); done
  if kill -0 "$pid" 2>/dev/null; then status=timeout; kill "$pid" 2>/dev/null; else wait "$pid"; status=$?; fi
}

"$game" >"$work/first.out" 2>&1 & first=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid $first 2>/dev/null | head -n1)
check "the game opens a window" test -n "$window"
sleep 2
geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
check "the window has the size the options ask (1024x768, got ${geometry:-none})" test "$geometry" = "1024x768"
import -window root "$work/first_frame.png"
bright=$(convert "$work/first_frame.png" -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null)
check "the first frame shows something (brightest pixel $bright)" awk "BEGIN{exit !($bright > 0.5)}"

# The start-up lines, in order.
expected=("Orvane" "Renderer \"" "Creating graphics objects..." "Main mode. ResX - 0.711111128330231" \
          "Window 1024x768 windowed" "Creating main resources..." "Loading main resources..." "Main menu")
position=0
ordered=true
for line in "${expected[@]}"; do
  found=$(grep -n -F -- "$line" "$log" | head -n1 | cut -d: -f1)
  if [ -z "$found" ] || [ "$found" -lt "$position" ]; then ordered=false; echo "     missing or out of order: $line"; fi
  position=${found:-$position}
done
check "the log holds the start-up lines in order" $ordered

# A second copy: its notice is a modal box; Return closes it.
"$game" >"$work/second.out" 2>&1 & second=$!
# The box carries no process id; it is the visible window that is not the game's.
box=
for _ in $(seq 1 100); do
  for w in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) ".*/\1/p'); do
    [ $((w)) -ne $((window)) ] && box=$w
  done
  [ -n "$box" ] && break
  kill -0 $second 2>/dev/null || break
  sleep 0.1
done
check "the second copy shows its notice" test -n "$box"
if [ -n "$box" ]; then
  xdotool key --window "$box" Return 2>/dev/null
fi
wait_exit $second 10
check "the second copy exits with 0 (got $status)" test "$status" = 0
check "the first copy keeps running" kill -0 $first

# Closing the window shuts down in order.
close_window "$window"
wait_exit $first 15
first=
check "closing the window exits with 0 (got $status)" test "$status" = 0
shutdown_ok=$(awk '/Closing\.\.\./{c=NR} /Freeing graphics objects\.\.\./{f=NR} /Shutdown complete/{s=NR}
                   END{print (c && f > c && s > f) ? "yes" : "no"}' "$log")
check "the log ends with the shutdown in order" test "$shutdown_ok" = yes

echo "screenshot of the first frame: $work/first_frame.png; log: $log"
[ $failures -eq 0 ] && echo "start_check: all passed" || echo "start_check: $failures failed"
exit $failures
