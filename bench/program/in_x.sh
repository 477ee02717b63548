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
for _ in $(seq 1 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
"$@"
rc=$?
kill "$bus" "$DBUS_SESSION_BUS_PID" 2>/dev/null
exit $rc
