#!/usr/bin/env bash
# run_script_test.sh BUILD_BIN: scripts/run.sh with the programs of BUILD_BIN,
# on ports of its own and in a private folder:
#  1. a taken port is told at start and nothing is started;
#  2. --servers starts the demo database and update server and leaves them
#     running for the console;
#  3. the window closes normally after the update server has ended on its
#     own: the run still stops the database it started and exits 0;
#  4. --stop stops the servers of --servers, also when one has already ended.
set -euo pipefail
BUILD_BIN=$(cd "$1" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/lib.sh"
TMP=$(mktemp -d /tmp/kc-run-script.XXXXXX)
LISTENER=

fail() { echo "FAIL: $*" >&2; exit 1; }
run_sh() { bash "$ROOT/scripts/run.sh" "$@" >"$TMP/out" 2>"$TMP/err"; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
wait_for() { # wait_for SECONDS COMMAND...: until the command succeeds

    for _ in $(seq 1 $(($1 * 4))); do "${@:2}" && return 0; sleep 0.25; done
    return 1
}
gone() { ! kill -0 "$1" 2>/dev/null; }
cleanup() {
    [ -z "$LISTENER" ] || kill "$LISTENER" 2>/dev/null || true
    bash "$ROOT/scripts/run.sh" --stop >/dev/null 2>&1 || true
    rm -rf "$TMP"
}
trap cleanup EXIT

mkdir -p "$TMP/build/bin"
cp "$BUILD_BIN/kcentral" "$BUILD_BIN/kcentral-cli" "$BUILD_BIN/Decrypt" "$TMP/build/bin/"
cp -P "$BUILD_BIN/sevenzip" "$TMP/build/bin/"
export KC_BUILD=$TMP/build KC_PREBUILT=1 KC_WORK_DIR=$TMP/work KC_DEMO_DIR=$TMP/demo
KC_DB_PORT=$(free_port)
KC_HTTP_PORT=$(free_port)
export KC_DB_PORT KC_HTTP_PORT

# 1. A taken port.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(600)' "$KC_HTTP_PORT" &
LISTENER=$!
wait_for 10 kc_port_taken "$KC_HTTP_PORT" || fail "the listener did not start"
if run_sh --servers; then fail "--servers succeeded on a taken port"; fi
grep -q "port $KC_HTTP_PORT (the demo update server) is taken" "$TMP/err" || fail "no word of the taken port: $(cat "$TMP/err")"
[ ! -e "$TMP/work/db" ] && [ ! -e "$TMP/demo" ] || fail "something was started or made before the port check"
kill "$LISTENER"
wait "$LISTENER" 2>/dev/null || true
LISTENER=

# 2. The servers alone, for the console.
run_sh --servers || fail "--servers: $(cat "$TMP/err")"
[ -f "$TMP/demo/updates/DRUG-MKB-15-02-2011.IDL" ] || fail "no demo update folder"
"$TMP/build/bin/kcentral-cli" check >"$TMP/check" 2>&1 || fail "the console cannot reach the demo database: $(cat "$TMP/check")"
python3 -c 'import sys, urllib.request
urllib.request.urlopen("http://127.0.0.1:%s/m/nzok_updates/ANZOKUPDATES.ZIP" % sys.argv[1], timeout=10).read()' "$KC_HTTP_PORT" \
    || fail "the update server does not answer"
DB_PID=$(cat "$TMP/work/db/mariadbd.pid")
HTTP_PID=$(cat "$TMP/work/update-server.pid")
run_sh --stop || fail "--stop: $(cat "$TMP/err")"
wait_for 30 gone "$DB_PID" && wait_for 10 gone "$HTTP_PID" || fail "--stop left a server running"

# 3. The window: the update server ends on its own, then the window closes normally.
export QT_QPA_PLATFORM=offscreen DISPLAY=${DISPLAY:-:kc-offscreen}
bash "$ROOT/scripts/run.sh" >"$TMP/out" 2>"$TMP/err" &
RUN=$!
find_window() { # the pid of the program started by the run, from its command line
    local cmdline
    for cmdline in /proc/[0-9]*/cmdline; do
        if [ "$({ tr -d '\0' <"$cmdline"; } 2>/dev/null)" = "$TMP/build/bin/kcentral" ]; then
            WINDOW=${cmdline#/proc/}
            WINDOW=${WINDOW%/cmdline}
            return 0
        fi
    done
    return 1
}
wait_for 120 find_window || fail "the window did not start: $(cat "$TMP/err")"
DB_PID=$(cat "$TMP/work/db/mariadbd.pid")
kill "$(cat "$TMP/work/update-server.pid")"
sleep 0.5
kill -TERM "$WINDOW" # closes the window the way its close button does
status=0
wait "$RUN" || status=$?
[ "$status" = 0 ] || fail "the run ended with $status after a normal close: $(cat "$TMP/err")"
wait_for 30 gone "$DB_PID" || fail "the database kept running after the window closed"

# 4. --stop after the update server has ended on its own.
run_sh --servers || fail "--servers again: $(cat "$TMP/err")"
DB_PID=$(cat "$TMP/work/db/mariadbd.pid")
kill "$(cat "$TMP/work/update-server.pid")"
run_sh --stop || fail "--stop with the update server gone: $(cat "$TMP/err")"
wait_for 30 gone "$DB_PID" || fail "--stop left the database running"
echo "run.sh: ports, servers, window and clean-up as expected"
