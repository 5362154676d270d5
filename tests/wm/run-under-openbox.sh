#!/usr/bin/env bash
# Runs a window test program (the arguments) on a private X display of Xvfb
# with openbox as the window manager, then stops both. Exits 77 (the test is
# skipped) only when Xvfb cannot start; a missing openbox is a failure.
set -u

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: window-manager tests skipped"; exit 77; }
command -v openbox >/dev/null || { echo "openbox is not installed (scripts/lib.sh installs it)" >&2; exit 1; }

work=$(mktemp -d /tmp/kcwm.XXXXXX)
xvfb_pid= openbox_pid=
cleanup() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: window-manager tests skipped"
    cat "$work/xvfb.log"
    exit 77
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!

# The test program waits until the window manager has announced itself.
QT_QPA_PLATFORM=xcb "$@"
status=$?
if [ $status -ne 0 ] && [ -s "$work/openbox.log" ]; then
    echo "--- openbox:"; cat "$work/openbox.log"
fi
exit $status
