#!/usr/bin/env bash
# The end-to-end test: the real program on a sample model under a virtual X server,
# driven through the accessibility bus by drive.py.
# The server picks a free display itself (-displayfd) and is waited for until it accepts a
# client, then stopped and waited for at the end: choosing a number from the lock files and
# not waiting for the previous server to go let a run meet a display that a dying server
# was still taking away ("could not connect to display").
# Usage: run_gui_test.sh ZIZARIR MAKE_SAMPLE_MODEL OUTPUT_FOLDER
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zizarir="$(realpath "$1")"
make_sample="$(realpath "$2")"
mkdir -p "$3"; out="$(realpath "$3")"

for tool in Xvfb xauth mcookie dbus-launch import xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: the accessibility bus or pyatspi is missing (scripts/setup installs them)"
  exit 77
fi

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_sample" "$work/exemple.duz" || { echo "FAIL: the sample model could not be written"; exit 1; }

# Inside the virtual display: a private session bus, the accessibility bus, the program.
cat > "$work/session.sh" <<'INNER'
set -u
zizarir="$(realpath "$1")"; model="$2"; out="$3"; here="$4"; home="$5"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# System libraries keep some allocations for the life of the process.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
eval "$(dbus-launch --sh-syntax)"
# The bus leaves the session's process group: the runner stops it if the session is stopped.
echo "$DBUS_SESSION_BUS_PID" >"$home/bus.pid"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
# The accessibility bus answers within a few seconds.
for _ in $(seq 1 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
cd "$home"
"$zizarir" "$model" >"$out/zizarir.log" 2>&1 &
app=$!
/usr/bin/python3 "$here/drive.py" "$app" "$out"
status=$?
# The program quits through its menu; a bounded wait, then it is stopped.
for _ in $(seq 1 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "FAIL: the program did not quit through its menu"
  kill "$app" 2>/dev/null
  status=1
else
  wait "$app"
  code=$?
  if [ "$code" -ne 0 ] && [ "$status" -eq 0 ]; then
    echo "FAIL: the program ended with code $code"; cat "$out/zizarir.log"
    status=1
  fi
fi
kill "$bus" 2>/dev/null
kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
exit $status
INNER

# The virtual display: started, then proved by a client connecting; stopped with the run.
xvfb=""
stop_display() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
  fi
}
start_display() {
  local cookie number
  cookie="$(mcookie)"
  # The server takes every cookie of its file, whatever the display it is written for.
  rm -f "$work/server.auth" "$work/client.auth" "$work/display"
  xauth -q -f "$work/server.auth" add :0 . "$cookie" 2>/dev/null
  Xvfb -displayfd 3 -auth "$work/server.auth" -nolisten tcp -screen 0 1366x768x24 \
    3>"$work/display" 2>>"$out/xvfb.log" &
  xvfb=$!
  # The server writes its display number once it accepts connections.
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  number="$(tr -dc '0-9' <"$work/display" 2>/dev/null)"
  if [ -z "$number" ]; then
    stop_display
    return 1
  fi
  xauth -q -f "$work/client.auth" add ":$number" . "$cookie" 2>/dev/null
  export DISPLAY=":$number" XAUTHORITY="$work/client.auth"
  for _ in $(seq 1 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  stop_display
  return 1
}
# Stopped from outside (a test timeout), the session and the display go too.
session=""
clean_up() {
  if [ -n "$session" ]; then
    kill -- -"$session" 2>/dev/null
    [ -s "$work/home/bus.pid" ] && kill "$(cat "$work/home/bus.pid")" 2>/dev/null
  fi
  stop_display
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' TERM INT

# A display lost under the program is the machine's fault, not the program's: one more run.
status=1
: >"$out/xvfb.log"
for run in 1 2; do
  started=""
  for _ in 1 2 3; do
    start_display && { started=1; break; }
  done
  if [ -z "$started" ]; then
    echo "FAIL: the virtual display did not start"; cat "$out/xvfb.log"
    exit 1
  fi
  rm -rf "$work/home"; mkdir -p "$work/home"
  # In a process group of its own, waited for so that a stop request is heard at once.
  setsid bash "$work/session.sh" "$zizarir" "$work/exemple.duz" "$out" "$here" "$work/home" &
  session=$!
  wait "$session"
  status=$?
  session=""
  stop_display
  if [ "$status" -eq 0 ] || ! grep -q "could not connect to display" "$out/zizarir.log" 2>/dev/null; then
    break
  fi
  echo "The display was lost during run $run; running again."
done
exit $status
