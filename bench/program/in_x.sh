#!/usr/bin/env bash
# in_x.sh CMD...: runs CMD on a virtual screen of 1400 x 900 with a private session bus and the
# accessibility bus, as drive.py needs them.
if [ -z "${ZZ_IN_XVFB:-}" ]; then
  ZZ_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
# The bus is up within a second; the probe then waits for the program to appear on it.
sleep 1
"$@"
rc=$?
kill "$bus" "$DBUS_SESSION_BUS_PID" 2>/dev/null
exit $rc
