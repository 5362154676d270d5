#!/usr/bin/env bash
# Builds the Debian package from an already built build folder (cpack, into a
# temporary folder) and checks it with dpkg-deb: its fields and dependencies,
# every installed path with its kind and links, the maintainer scripts, the
# programs' version, and the nightly check's script.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d /tmp/kcentral-package.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 \
    || { cat "$WORK/cpack.log" >&2; exit 1; }
debs=("$WORK"/out/kcentral_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls -l "$WORK/out" >&2; echo "no single kcentral_*.deb" >&2; exit 1; }
deb=${debs[0]}

# One version: the programs', the package's and its file name's.
version=$("$BUILD/bin/kcentral-cli" --version | sed -n 's/^kcentral-cli //p')
[ -n "$version" ] || fail "kcentral-cli --version printed no version"
gui_version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$BUILD/bin/kcentral" --version) \
    || fail "kcentral --version failed without a display"
[ "$gui_version" = "kcentral $version" ] || fail "kcentral --version: '$gui_version'"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), programs $version"
[ "$(basename "$deb")" = "kcentral_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = kcentral ] || fail "package name"

# Every run-time dependency: the linked libraries (found by dpkg-shlibdeps)
# and what is loaded or run (the MySQL driver, 7-Zip, a font, the scripts' tools).
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6network6 zlib1g libc6 \
    libqt6sql6-mysql 7zip fonts-dejavu-core adduser acl; do
    grep -Eq "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# Paths: "kind path [link target]"; kind f = file, x = executable, l = link, d = folder.
listing=$(dpkg-deb -c "$deb")
entry_of() { awk -v p="./${1#/}" '$6 == p { print; exit }' <<<"$listing"; }
while read -r kind path target; do
    [ -n "$kind" ] || continue
    line=$(entry_of "$path")
    [ -n "$line" ] || { fail "missing $path"; continue; }
    mode=${line%% *}
    case $kind in
        f) [[ $mode == -rw-r--r-- ]] || fail "$path: $mode" ;;
        x) [[ $mode == -rwxr-xr-x ]] || fail "$path: $mode" ;;
        d) [[ $mode == d* ]] || fail "$path: $mode" ;;
        l) [[ $mode == l* && $line == *" -> $target" ]] || fail "$path: $line, not a link to $target" ;;
    esac
done <<'PATHS'
d /opt/kcentral/
x /opt/kcentral/kcentral
x /opt/kcentral/kcentral-cli
x /opt/kcentral/Decrypt
l /opt/kcentral/sevenzip /usr/bin/7zz
l /usr/bin/kcentral /opt/kcentral/kcentral
l /usr/bin/kcentral-cli /opt/kcentral/kcentral-cli
f /usr/share/applications/kcentral.desktop
f /usr/share/icons/hicolor/scalable/apps/kcentral.svg
f /usr/share/man/man1/kcentral.1.gz
f /usr/share/man/man1/kcentral-cli.1.gz
f /usr/share/kcentral/schema.sql
f /usr/share/kcentral/pharmacy-firebird.sql
f /usr/share/doc/kcentral/README.md
f /lib/systemd/system/kcentral-check.service
f /lib/systemd/system/kcentral-check.timer
x /usr/lib/kcentral/kcentral-check
f /etc/default/kcentral-check
PATHS
# Nothing enables the timer: no unit links and no "enable" in the scripts.
grep -q '\./etc/systemd' <<<"$listing" && fail "the package carries unit links under /etc/systemd"
# Nothing of the build or the tests comes along.
grep -Eq 'tests|bench|\.a$|/include/' <<<"$listing" && fail "build or test files in the package: $(grep -E 'tests|bench|\.a$|/include/' <<<"$listing")"

dpkg-deb -e "$deb" "$WORK/control"
for script in postinst prerm postrm; do
    [ -x "$WORK/control/$script" ] || fail "$script missing or not executable"
    sh -n "$WORK/control/$script" || fail "$script: syntax"
done
grep -qw enable "$WORK/control/postinst" && fail "postinst enables something"
[ "$(grep -c '^/etc/default/kcentral-check$' "$WORK/control/conffiles")" = 1 ] \
    || fail "conffiles: $(cat "$WORK/control/conffiles")"

dpkg-deb -x "$deb" "$WORK/root"
root=$WORK/root
for page in kcentral kcentral-cli; do
    gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is no gzip file"
    title=$(tr a-z A-Z <<<"$page")
    zcat "$root/usr/share/man/man1/$page.1.gz" | head -1 | grep -qF ".TH ${title//-/\\-} 1 " \
        || fail "$page.1.gz: no manual page of $page"
done
grep -qx 'Exec=kcentral' "$root/usr/share/applications/kcentral.desktop" || fail "desktop entry: Exec"
grep -qx 'Icon=kcentral' "$root/usr/share/applications/kcentral.desktop" || fail "desktop entry: Icon"
grep -qx 'ExecStart=/usr/lib/kcentral/kcentral-check' "$root/lib/systemd/system/kcentral-check.service" \
    || fail "service: ExecStart"
grep -qx 'KCENTRAL_CHECK_APPLY=no' "$root/etc/default/kcentral-check" || fail "the nightly check applies by default"
# The units as systemd reads them (where systemd is at hand): no unknown or malformed settings.
if command -v systemd-analyze >/dev/null; then
    units=$(systemd-analyze verify --man=no "$root/lib/systemd/system/kcentral-check.timer" \
        "$root/lib/systemd/system/kcentral-check.service" 2>&1 | grep -Ei 'unknown|invalid|failed to parse|ignoring' || true)
    [ -z "$units" ] || fail "systemd units: $units"
fi
# The packaged programs are the built ones, stripped, and still tell the version.
[ "$("$root/opt/kcentral/kcentral-cli" --version)" = "kcentral-cli $version" ] || fail "packaged kcentral-cli --version"

# The nightly check's script, on a stand-in console program that records its
# arguments and prints a summary: which command each setting runs, where the
# summary goes, and that a wrong setting runs nothing.
programs=$WORK/programs
mkdir -p "$programs"
cat >"$programs/kcentral-cli" <<'STANDIN'
#!/bin/sh
echo "$*" >>"$(dirname "$0")/calls"
[ -z "${STANDIN_FAILS:-}" ] || { echo "Грешка при сваляне" >&2; exit 1; }
echo '{"dry_run": true, "files": []}'
echo "progress" >&2
STANDIN
chmod +x "$programs/kcentral-cli"
summary="$programs/kcentral-check_$(date +%y%m%d).json"
while read -r setting expected_args expected_status; do
    rm -f "$programs/calls" "$summary"
    status=0
    out=$(KCENTRAL_PROGRAM_DIR=$programs KCENTRAL_CHECK_APPLY=$setting "$root/usr/lib/kcentral/kcentral-check" 2>/dev/null) \
        || status=$?
    [ "$status" = "$expected_status" ] || fail "check with KCENTRAL_CHECK_APPLY=$setting: exit $status"
    calls=$(cat "$programs/calls" 2>/dev/null || true)
    if [ "$expected_args" = - ]; then
        [ -z "$calls" ] || fail "KCENTRAL_CHECK_APPLY=$setting ran: $calls"
        [ ! -e "$summary" ] || fail "KCENTRAL_CHECK_APPLY=$setting left a summary"
    else
        [ "$calls" = "${expected_args//,/ }" ] || fail "KCENTRAL_CHECK_APPLY=$setting ran '$calls'"
        [ "$out" = '{"dry_run": true, "files": []}' ] || fail "summary not on the standard output: $out"
        [ "$(cat "$summary")" = "$out" ] || fail "summary not beside the daily log"
    fi
done <<'SETTINGS'
no fetch,--dry-run,--format,json 0
yes fetch,--apply,--format,json 0
Yes - 64
SETTINGS
# A run that fails before its summary keeps the day's earlier summary and tells its exit code.
echo '{"earlier": 1}' >"$summary"
status=0
STANDIN_FAILS=1 KCENTRAL_PROGRAM_DIR=$programs "$root/usr/lib/kcentral/kcentral-check" >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "a failing run: exit $status"
[ "$(cat "$summary")" = '{"earlier": 1}' ] || fail "a failing run replaced the summary: $(cat "$summary")"
[ ! -e "$summary.part" ] || fail "a failing run left $summary.part"
# Without the settings file the check keeps nothing.
rm -f "$programs/calls"
KCENTRAL_PROGRAM_DIR=$programs "$root/usr/lib/kcentral/kcentral-check" >/dev/null 2>&1
[ "$(cat "$programs/calls")" = "fetch --dry-run --format json" ] || fail "without settings: $(cat "$programs/calls")"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) of $(basename "$deb") failed" >&2
    exit 1
fi
echo "$(basename "$deb"): contents, dependencies and scripts as expected"
