#!/usr/bin/env bash
# bash scripts/run.sh [--servers | --stop | --reset] [program arguments]
#
# Without an option: installs what the program needs, builds it, starts the
# demo database (a private MariaDB, data in .work/db, reused by the next run)
# and the demo update server (demo/update-server at 127.0.0.1:8765, the
# default address of the update server), prepares the demo update folder
# demo/updates and opens the window on it. The demo chain (kcentral-demo-chain,
# the stand-in for the chain's processing of requests) runs beside them and
# processes the requests of every apply within seconds (pharmacy databases in
# .work/pharmacies). When the window closes, everything this run started is
# stopped.
#   --servers  starts only the database, the update server and the demo
#              chain, for the console; they keep running until --stop.
#   --stop     stops the demo chain, the database and the update server.
#   --reset    stops them and removes the demo database, the demo folders and
#              the program's kcentral_config.ini: the next run starts afresh.
# KC_PREBUILT=1 uses the programs already built in KC_BUILD (no build).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

MODE=window
case ${1:-} in
    --servers | --stop | --reset) MODE=${1#--}; shift ;;
esac

BUILD=${KC_BUILD:-$KC_ROOT/build-run}
WORK=${KC_WORK_DIR:-$KC_ROOT/.work}
DEMO=${KC_DEMO_DIR:-$KC_ROOT/demo}
DBDIR=$WORK/db
PORT=${KC_DB_PORT:-33061}
# The demo catalogue names 127.0.0.1:8765; another port serves only the files.
HTTP_PORT=${KC_HTTP_PORT:-8765}
HTTP_PIDFILE=$WORK/update-server.pid
CHAIN_PIDFILE=$WORK/demo-chain.pid
DBNAME=WebKorvelCentral
DBUSER=WebKorvelUser
DBPASS=kcentral-demo
DEMO_UPDATES=$DEMO/updates
UPDATE_SERVER=$DEMO/update-server
INI=$BUILD/bin/kcentral_config.ini

db_running() { [ -f "$DBDIR/mariadbd.pid" ] && kill -0 "$(cat "$DBDIR/mariadbd.pid")" 2>/dev/null; }
http_running() { [ -f "$HTTP_PIDFILE" ] && kill -0 "$(cat "$HTTP_PIDFILE")" 2>/dev/null; }
chain_running() { [ -f "$CHAIN_PIDFILE" ] && kill -0 "$(cat "$CHAIN_PIDFILE")" 2>/dev/null; }

stop_chain() {
    if chain_running; then
        kc_stop_process "$(cat "$CHAIN_PIDFILE")" 60 || true
    fi
    rm -f "$CHAIN_PIDFILE"
}

stop_update_server() {
    if http_running; then
        kill "$(cat "$HTTP_PIDFILE")" 2>/dev/null || true
    fi
    rm -f "$HTTP_PIDFILE"
}

# Every step runs whatever the others did; answers non-zero when one failed.
stop_servers() {
    local status=0
    stop_chain || status=1
    stop_update_server || status=1
    kc_db_stop "$DBDIR" || status=1
    if db_running; then
        kc_log "the demo database (pid $(cat "$DBDIR/mariadbd.pid")) is still running"
        status=1
    fi
    return $status
}

# Stops what this run started, not the servers of an earlier --servers.
STARTED_DB=0
STARTED_HTTP=0
STARTED_CHAIN=0
stop_started() {
    if [ "$STARTED_CHAIN" = 1 ]; then stop_chain || kc_log "could not stop the demo chain"; fi
    if [ "$STARTED_HTTP" = 1 ]; then stop_update_server || kc_log "could not stop the update server"; fi
    if [ "$STARTED_DB" = 1 ]; then kc_db_stop "$DBDIR" || kc_log "could not stop the demo database"; fi
    STARTED_HTTP=0
    STARTED_DB=0
    STARTED_CHAIN=0
}

case $MODE in
    stop)
        stop_servers || exit 1
        kc_log "the demo database and the update server are stopped"
        exit 0
        ;;
    reset)
        stop_servers || exit 1
        rm -rf "$DBDIR" "$DEMO" "$WORK/pharmacies"
        rm -f "$INI"
        kc_log "removed the demo database ($DBDIR), the demo folders ($DEMO) and $INI"
        exit 0
        ;;
esac

# A taken port is told at once, before the install and the build.
taken=0
if ! db_running && kc_port_taken "$PORT"; then
    kc_log "port $PORT (the demo database) is taken by another program; stop it or choose another port with KC_DB_PORT=..."
    taken=1
fi
if ! http_running && kc_port_taken "$HTTP_PORT"; then
    kc_log "port $HTTP_PORT (the demo update server) is taken by another program; stop it (the demo's catalogue names 127.0.0.1:8765)"
    taken=1
fi
[ "$taken" = 0 ] || exit 1

kc_install_packages run
if [ "${KC_PREBUILT:-0}" != 1 ]; then
    kc_build "$BUILD" -DKC_BUILD_TESTS=OFF -DKC_BUILD_BENCH=OFF
fi

trap stop_started EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$KC_ROOT/scripts/make-demo-updates.sh" "$BUILD/bin" "$DEMO_UPDATES"
rm -rf "$UPDATE_SERVER"
mkdir -p "$UPDATE_SERVER/m/nzok_updates"
cp "$DEMO_UPDATES"/* "$UPDATE_SERVER/m/nzok_updates/"
kc_demo_server_lists "$UPDATE_SERVER/m/nzok_updates"
"$KC_ROOT/scripts/make-demo-history.sh" "$BUILD/bin" "$UPDATE_SERVER/m/nzok_updates/nhist"
# The update catalogue that "От Интернет" downloads.
"$BUILD/bin/kcentral-cli" pack "$UPDATE_SERVER/m/nzok_updates/ANZOKUPDATES.ZIP" \
    "$KC_ROOT/db/demo-updates/server/ANZOKUPDATES.XML" >/dev/null

mkdir -p "$WORK"
if ! http_running; then
    STARTED_HTTP=1
    nohup python3 -m http.server "$HTTP_PORT" --bind 127.0.0.1 --directory "$UPDATE_SERVER" >"$WORK/update-server.log" 2>&1 &
    echo $! > "$HTTP_PIDFILE"
    for _ in $(seq 1 40); do
        kc_port_taken "$HTTP_PORT" && break
        http_running || { kc_log "the update server did not start; see $WORK/update-server.log"; exit 1; }
        sleep 0.25
    done
fi
if ! db_running; then
    STARTED_DB=1
    kc_db_start "$DBDIR" "$PORT"
fi
if ! kc_db_sql "$DBDIR" -e "USE $DBNAME" 2>/dev/null; then
    kc_log "creating the demo database $DBNAME"
    rm -rf "$WORK/pharmacies" # the demo chain's pharmacies belong to the old database
    kc_db_sql "$DBDIR" <<SQL
CREATE DATABASE $DBNAME DEFAULT CHARACTER SET cp1251;
CREATE USER IF NOT EXISTS '$DBUSER'@'%' IDENTIFIED BY '$DBPASS';
GRANT ALL PRIVILEGES ON $DBNAME.* TO '$DBUSER'@'%';
GRANT SELECT ON mysql.proc TO '$DBUSER'@'%';
SQL
    kc_db_sql "$DBDIR" "$DBNAME" < "$KC_ROOT/db/schema.sql"
    kc_db_sql "$DBDIR" "$DBNAME" < "$KC_ROOT/db/demo.sql"
fi

if [ ! -f "$INI" ]; then
    # The program adds every other key with its default when it ends.
    printf '[Main]\r\nServerName=127.0.0.1:%s\r\nUserName=%s\r\nPassword=%s\r\nDataBaseName=%s\r\n' \
        "$PORT" "$DBUSER" "$DBPASS" "$DBNAME" > "$INI"
fi

if ! chain_running; then
    STARTED_CHAIN=1
    kc_demo_chain_start "$BUILD/bin" "$WORK/pharmacies" "$WORK/demo-chain.log"
    echo "$KC_DEMO_CHAIN_PID" > "$CHAIN_PIDFILE"
fi
kc_log "demo update folder: $DEMO_UPDATES (\"От твърд диск...\" opens there)"
kc_log "update server: http://127.0.0.1:$HTTP_PORT/m (files in $UPDATE_SERVER/m/nzok_updates)"
kc_log "demo database: 127.0.0.1:$PORT, $DBNAME (data in $DBDIR)"

if [ "$MODE" = servers ]; then
    STARTED_HTTP=0
    STARTED_DB=0
    STARTED_CHAIN=0
    kc_log "the servers keep running for the console: $BUILD/bin/kcentral-cli check"
    kc_log "stop them with: bash scripts/run.sh --stop"
    exit 0
fi

kc_log "starting kcentral"
status=0
# Until a folder is chosen, the folder picker opens in the current folder: the demo updates.
cd "$DEMO_UPDATES"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$BUILD/bin/kcentral" "$@" || status=$?
else
    kc_log "no display: running under a virtual X server (xvfb-run)"
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/bin/kcentral" "$@" || status=$?
fi
exit $status
