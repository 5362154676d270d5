#!/usr/bin/env bash
# Retakes the screenshots of docs/screenshots/ under a window manager
# (openbox on a private Xvfb display): the window-manager tests photograph
# their cases and the demo program photographs the demo folder, its preview
# and its apply. Builds what is missing in the test build folder and runs
# on a private MariaDB server that it stops again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

BUILD=${KC_TEST_BUILD:-$KC_ROOT/build-test}
OUT=${1:-$KC_ROOT/docs/screenshots}
DBDIR=$(mktemp -d /tmp/kcentral-shotsdb.XXXXXX)
DEMO=$(mktemp -d /tmp/kcentral-shotsdemo.XXXXXX)
PORT=$((20000 + RANDOM % 20000))

kc_install_packages
kc_build "$BUILD"

cleanup() { kc_db_stop "$DBDIR"; rm -rf "$DBDIR" "$DEMO"; }
trap cleanup EXIT
kc_test_db_start "$DBDIR" "$PORT"

"$KC_ROOT/scripts/make-demo-updates.sh" "$BUILD/bin" "$DEMO/updates"
mkdir -p "$OUT"
export KC_SCREENSHOT_DIR=$OUT KC_DEMO_UPDATES=$DEMO/updates
bash "$KC_ROOT/tests/wm/run-under-openbox.sh" "$BUILD/bin/kcwm_tests"
bash "$KC_ROOT/tests/wm/run-under-openbox.sh" "$BUILD/bin/kcscreenshots"
kc_log "screenshots in $OUT"
