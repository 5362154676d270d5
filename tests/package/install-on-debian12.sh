#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 root (debootstrap, minbase)
# with "apt-get install ./kcentral_*.deb" and tries it there, as root of the
# machine would and as ordinary operators of the group "kcentral":
#  - both programs print the package's version; the GUI starts (offscreen);
#  - the program folder belongs to the group, new files in it stay writable
#    by the group and unreadable by others; the nightly timer is off;
#  - "kcentral-cli check" against a fresh database loaded from the installed
#    schema, from two operators sharing one INI file beside the program,
#    found through the /usr/bin link; a user outside the group cannot read
#    the INI file nor change it;
#  - the nightly check (as its system user) downloads the demo update
#    server's files and runs them as a dry run that keeps nothing;
#  - an operator makes the demo update folder with the installed decoder and
#    7-Zip and applies it, the requests reach the database; then a second
#    operator applies it again over the first one's files.
# Not part of the test command (it needs root, debootstrap and the network).
#
# Usage (as root): install-on-debian12.sh PACKAGE.deb
# Environment: KC_DEB12_DB_HOST/PORT/USER/PASSWORD (default: the shared test
# MariaDB 127.0.0.1:23306 kctest/kctest-pass); KC_DEB12_TARBALL, a tarball of
# "debootstrap --make-tarball" to take the packages from (faster); KC_DEB12_KEEP=1
# keeps the root.
set -euo pipefail

DEB=$(realpath "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
DB_HOST=${KC_DEB12_DB_HOST:-127.0.0.1}
DB_PORT=${KC_DEB12_DB_PORT:-23306}
DB_USER=${KC_DEB12_DB_USER:-kctest}
DB_PASSWORD=${KC_DEB12_DB_PASSWORD:-kctest-pass}
DB_NAME=kc_deb12_$$_$RANDOM
ROOT=$(mktemp -d /var/tmp/kcentral-deb12.XXXXXX)
chmod 755 "$ROOT" # the root folder of the machine: every user passes through it
SERVER_PID=

log() { printf '[deb12] %s\n' "$*" >&2; }
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }
sql() { mariadb -h "$DB_HOST" -P "$DB_PORT" -u "$DB_USER" -p"$DB_PASSWORD" --default-character-set=utf8mb4 "$@"; }
in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
# as USER COMMAND...: a login-less run as an ordinary user, with that user's groups.
as() {
    local user=$1
    shift
    in_root runuser -u "$user" -- env HOME="/home/$user" "$@"
}

cleanup() {
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
    sql -e "DROP DATABASE IF EXISTS $DB_NAME" 2>/dev/null || true
    local m
    for m in "$ROOT/proc" "$ROOT/dev"; do
        mountpoint -q "$m" && umount -l "$m"
    done
    if [ "${KC_DEB12_KEEP:-0}" = 1 ]; then
        log "root kept: $ROOT"
    elif ! mountpoint -q "$ROOT/proc" && ! mountpoint -q "$ROOT/dev"; then
        rm -rf --one-file-system "$ROOT"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The mirror apt uses here.
sources=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null || true)
MIRROR=$(grep -Eo 'https?://[^ ]+/debian/?( |$)' <<<"$sources" | head -1 | tr -d ' ')
SECURITY=$(grep -Eo 'https?://[^ ]+/debian-security/?( |$)' <<<"$sources" | head -1 | tr -d ' ')
MIRROR=${MIRROR:-http://deb.debian.org/debian}
SECURITY=${SECURITY:-http://deb.debian.org/debian-security}

log "debootstrap bookworm (minbase) from $MIRROR into $ROOT"
bootstrap=(--variant=minbase)
[ -n "${KC_DEB12_TARBALL:-}" ] && bootstrap+=(--unpack-tarball="$(realpath "$KC_DEB12_TARBALL")")
debootstrap "${bootstrap[@]}" bookworm "$ROOT" "$MIRROR" >"$ROOT.debootstrap.log" 2>&1 \
    || { tail -20 "$ROOT.debootstrap.log" >&2; exit 1; }
rm -f "$ROOT.debootstrap.log"
mount -t proc proc "$ROOT/proc"
mount --bind /dev "$ROOT/dev"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb %s bookworm-security main\n' \
    "$MIRROR" "$MIRROR" "$SECURITY" >"$ROOT/etc/apt/sources.list"
printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
chmod +x "$ROOT/usr/sbin/policy-rc.d"

log "apt-get install ./$(basename "$DEB")"
cp "$DEB" "$ROOT/tmp/"
in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -qq ./$(basename "$DEB")" >"$ROOT/tmp/install.log" 2>&1 \
    || { tail -30 "$ROOT/tmp/install.log" >&2; exit 1; }

# Versions, libraries, the window program.
version=$(dpkg-deb -f "$DEB" Version)
[ "$(in_root kcentral-cli --version)" = "kcentral-cli $version" ] || fail "kcentral-cli --version: $(in_root kcentral-cli --version)"
[ "$(in_root kcentral --version)" = "kcentral $version" ] || fail "kcentral --version: $(in_root kcentral --version)"
for program in kcentral kcentral-cli Decrypt; do
    missing=$(in_root ldd "/opt/kcentral/$program" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$program lacks libraries: $missing"
done
[ "$(in_root readlink -f /opt/kcentral/sevenzip)" = /usr/bin/7zz ] && [ -x "$ROOT/usr/bin/7zz" ] \
    || fail "the unpacker link does not reach 7-Zip"

# The program folder and the operators.
folder_mode=$(in_root stat -c '%U:%G %a' /opt/kcentral)
[ "$folder_mode" = "root:kcentral 2775" ] || fail "program folder: $folder_mode"
acl=$(in_root getfacl -p /opt/kcentral 2>/dev/null)
grep -qx 'default:group::rwx' <<<"$acl" && grep -qx 'default:other::---' <<<"$acl" || fail "default ACL: $acl"
[ ! -e "$ROOT/etc/systemd/system/timers.target.wants/kcentral-check.timer" ] || fail "the nightly timer is enabled"
in_root id kcentral >/dev/null || fail "no system user kcentral"
in_root useradd -m -G kcentral anna
in_root useradd -m -G kcentral boris
in_root useradd -m eve

# A fresh database from the installed schema.
sql -e "CREATE DATABASE $DB_NAME"
sql "$DB_NAME" <"$ROOT/usr/share/kcentral/schema.sql"
as anna sh -c "printf '[Main]\r\nServerName=%s:%s\r\nUserName=%s\r\nPassword=%s\r\nDataBaseName=%s\r\n' \
    $DB_HOST $DB_PORT $DB_USER $DB_PASSWORD $DB_NAME >/opt/kcentral/kcentral_config.ini"

log "kcentral-cli check as the operators anna and boris"
for user in anna boris; do
    out=$(as "$user" kcentral-cli check 2>&1) || fail "check as $user: $out"
    [ "$(tail -1 <<<"$out")" = OK ] || fail "check as $user printed: $out"
done
# The program found its folder through the /usr/bin link: the INI file there
# was read (the check connected) and completed, the folders made beside it.
ini=$ROOT/opt/kcentral/kcentral_config.ini
grep -q '^NZOKUpdatesDir=' "$ini" || fail "the INI was not completed by the program"
[ "$(stat -c %a "$ini")" = 660 ] || fail "INI mode $(stat -c %a "$ini")"
[ -d "$ROOT/opt/kcentral/Archives" ] || fail "no Archives folder made beside the program"
before=$(md5sum <"$ini")
as eve cat /opt/kcentral/kcentral_config.ini >/dev/null 2>&1 && fail "eve, outside the group, reads the INI"
as eve kcentral-cli check >/dev/null 2>&1 && fail "eve, outside the group, passes the check"
[ "$(md5sum <"$ini")" = "$before" ] || fail "eve's run changed the INI"

log "the window program starts (offscreen) as boris"
status=0
as boris env QT_QPA_PLATFORM=offscreen timeout 8 kcentral >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "kcentral ended with $status instead of running"

log "the nightly check (dry run) as its system user, against the demo update server"
sql "$DB_NAME" <"$SRC/db/demo.sql"
cp -r "$SRC/db/demo-updates" "$ROOT/tmp/demo-updates"
chmod -R a+rX "$ROOT/tmp/demo-updates"
as anna sh -e -c '
    out=/tmp/updates; mkdir -p "$out"
    for plain in /tmp/demo-updates/*.plain; do
        /opt/kcentral/Decrypt --encode "$plain" "$out/$(basename "$plain" .plain)"
    done
    for file in /tmp/demo-updates/*; do
        case $file in *.plain | *.md | *.d | */server) ;; *) cp "$file" "$out/" ;; esac
    done
    cd /tmp/demo-updates/drugs.zip.d && /opt/kcentral/sevenzip a -tzip -bso0 -bsp0 "$out/drugs.zip" ./*
    site=/tmp/site/m/nzok_updates; mkdir -p "$site"
    cp "$out"/* "$site/"
    for file in /tmp/demo-updates/server/*; do # the second day of lists that only the server offers
        case $file in */ANZOKUPDATES.XML) ;; *) cp "$file" "$site/" ;; esac
    done
    kcentral-cli pack "$site/ANZOKUPDATES.ZIP" /tmp/demo-updates/server/ANZOKUPDATES.XML >/dev/null'
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$ROOT/tmp/site" >/dev/null 2>&1 &
SERVER_PID=$!
sleep 1
as anna kcentral-cli env set TarnaHttpMFolderPath "http://127.0.0.1:$port/m" >/dev/null || fail "env set"
status=0
# as the service runs it: its user, its settings file
summary_out=$(as kcentral sh -c 'set -a; . /etc/default/kcentral-check; exec /usr/lib/kcentral/kcentral-check' \
    2>"$ROOT/tmp/check.err") || status=$?
[ "$status" = 0 ] || fail "nightly check exit $status: $(tail -5 "$ROOT/tmp/check.err")"
summary_file=$ROOT/opt/kcentral/kcentral-check_$(date +%y%m%d).json
[ -f "$summary_file" ] && [ "$(cat "$summary_file")" = "$summary_out" ] || fail "no summary beside the daily log"
python3 - "$summary_file" <<'PY' || fail "nightly summary: $(head -c 400 "$summary_file")"
import json, sys
summary = json.load(open(sys.argv[1], encoding="utf-8"))
assert summary["dry_run"] is True, summary
assert summary["files"], "no files in the summary"
PY
[ "$(sql -N -e "SELECT COUNT(*) FROM $DB_NAME.ACTION_REQUEST")" = 0 ] || fail "the dry run kept requests"

# anna applies the demo folder; once the chain has taken her requests, boris
# applies it again: his run replaces the list copies hers left beside the program.
requests=0
for user in anna boris; do
    log "an apply of the demo update folder as $user"
    status=0
    # --force: the demo lists are short beside the demo tables, which the hold of a cut list would stop
    as "$user" kcentral-cli apply --force /tmp/updates >"$ROOT/tmp/apply.out" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "apply as $user: exit $status: $(tail -5 "$ROOT/tmp/apply.out")"
    grep -q 'Актуализационният процес приключи успешно!' "$ROOT/tmp/apply.out" || fail "apply as $user: no success line"
    raised=$(sql -N -e "SELECT COUNT(*) FROM $DB_NAME.ACTION_REQUEST WHERE IS_PROCESSED = 'F'")
    [ "$raised" -gt 0 ] || fail "the apply as $user raised no requests"
    requests=$((requests + raised))
    sql -e "UPDATE $DB_NAME.ACTION_REQUEST SET IS_PROCESSED = 'T'"
done
[ -n "$(ls "$ROOT/opt/kcentral/NZOKUpdates")" ] || fail "no run folder beside the program"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed on Debian 12" >&2
    exit 1
fi
echo "Debian 12: installed $(basename "$DEB"); version, check, nightly dry run ($(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["files"]))' "$summary_file") files) and apply ($requests requests) as operators passed"
