#!/usr/bin/env bash
# Installs what is missing, builds, starts the private MariaDB of the demo
# (data kept in .work/db, so a second run reuses it), loads the central schema
# and the demo data on the first run, points kcentral_config.ini beside the
# program at it and starts the program. The server stops when the program ends.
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

trap 'kc_db_stop "$DBDIR"' EXIT
kc_db_start "$DBDIR" "$PORT"
if ! kc_db_sql "$DBDIR" -e "USE $DBNAME" 2>/dev/null; then
    kc_log "creating the demo database $DBNAME"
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

kc_log "starting kcentral (database on 127.0.0.1:$PORT)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$BUILD/bin/kcentral" "$@"
else
    kc_log "no display: running under a virtual X server (xvfb-run)"
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/bin/kcentral" "$@"
fi
