#!/usr/bin/env bash
# Installs what is missing, builds, starts the private MariaDB of the demo
# (data kept in .work/db, so a second run reuses it), loads the central schema
# and the demo data on the first run, points kcentral_config.ini beside the
# program at it and starts the program. The server stops when the program ends.
# It also prepares the demo update folder .work/demo-updates (pick it with
# "От твърд диск...") and serves .work/update-server at 127.0.0.1:8765, the
# default address of the update server, with the catalogue of those files
# and a second day of lists. The demo chain runs beside them and processes the
# requests of every apply within seconds (pharmacy databases in .work/pharmacies).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

BUILD=${KC_BUILD:-$KC_ROOT/build-run}
DBDIR=$KC_ROOT/.work/db
PORT=${KC_DB_PORT:-33061}
DBNAME=WebKorvelCentral
DBUSER=WebKorvelUser
DBPASS=kcentral-demo

kc_install_packages
kc_build "$BUILD" -DKC_BUILD_TESTS=OFF -DKC_BUILD_BENCH=OFF

DEMO_UPDATES=$KC_ROOT/.work/demo-updates
UPDATE_SERVER=$KC_ROOT/.work/update-server
"$KC_ROOT/scripts/make-demo-updates.sh" "$BUILD/bin" "$DEMO_UPDATES"
rm -rf "$UPDATE_SERVER"
mkdir -p "$UPDATE_SERVER/m/nzok_updates"
cp "$DEMO_UPDATES"/* "$UPDATE_SERVER/m/nzok_updates/"
kc_demo_server_lists "$UPDATE_SERVER/m/nzok_updates"
"$KC_ROOT/scripts/make-demo-history.sh" "$BUILD/bin" "$UPDATE_SERVER/m/nzok_updates/nhist"
# The update catalogue that "От Интернет" downloads.
"$BUILD/bin/kcentral-cli" pack "$UPDATE_SERVER/m/nzok_updates/ANZOKUPDATES.ZIP" \
    "$KC_ROOT/db/demo-updates/server/ANZOKUPDATES.XML"
python3 -m http.server 8765 --bind 127.0.0.1 --directory "$UPDATE_SERVER" >/dev/null 2>&1 &
SERVER_PID=$!

trap 'kill "$SERVER_PID" 2>/dev/null; kc_demo_chain_stop; kc_db_stop "$DBDIR"' EXIT
kc_db_start "$DBDIR" "$PORT"
if ! kc_db_sql "$DBDIR" -e "USE $DBNAME" 2>/dev/null; then
    kc_log "creating the demo database $DBNAME"
    rm -rf "$KC_ROOT/.work/pharmacies" # the demo chain's pharmacies belong to the old database
    kc_db_sql "$DBDIR" <<SQL
CREATE DATABASE $DBNAME DEFAULT CHARACTER SET cp1251;
CREATE USER IF NOT EXISTS '$DBUSER'@'%' IDENTIFIED BY '$DBPASS';
GRANT ALL PRIVILEGES ON $DBNAME.* TO '$DBUSER'@'%';
GRANT SELECT ON mysql.proc TO '$DBUSER'@'%';
SQL
    kc_db_sql "$DBDIR" "$DBNAME" < "$KC_ROOT/db/schema.sql"
    kc_db_sql "$DBDIR" "$DBNAME" < "$KC_ROOT/db/demo.sql"
fi

INI=$BUILD/bin/kcentral_config.ini
if [ ! -f "$INI" ]; then
    # The program adds every other key with its default when it ends.
    printf '[Main]\r\nServerName=127.0.0.1:%s\r\nUserName=%s\r\nPassword=%s\r\nDataBaseName=%s\r\n' \
        "$PORT" "$DBUSER" "$DBPASS" "$DBNAME" > "$INI"
fi

kc_demo_chain_start "$BUILD/bin" "$KC_ROOT/.work/pharmacies" "$KC_ROOT/.work/demo-chain.log"
kc_log "demo update files: $DEMO_UPDATES (choose it with \"От твърд диск...\")"
kc_log "update server: http://127.0.0.1:8765/m (files in $UPDATE_SERVER/m/nzok_updates)"
kc_log "starting kcentral (database on 127.0.0.1:$PORT)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$BUILD/bin/kcentral" "$@"
else
    kc_log "no display: running under a virtual X server (xvfb-run)"
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/bin/kcentral" "$@"
fi
