# Shared by run.sh and test.sh: packages, build and a private MariaDB server.
# shellcheck shell=bash

KC_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

kc_log() { printf '[kcentral] %s\n' "$*" >&2; }

# kc_install_packages run|test: installs what is missing (Debian 12, as root).
# "run": what the program, its build and its demo need (Firebird for the
# pharmacy side of the demo chain); "test": that and what only the tests,
# benchmarks and fuzzing need (GoogleTest, Google Benchmark, Free Pascal for
# the protocol cross-check, clang and its runtime for libFuzzer, openbox and
# xcb for the window-manager test, dpkg-dev and file for the package test).
KC_RUN_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-mysql libgl-dev zlib1g-dev
    mariadb-server mariadb-client 7zip qt6-translations-l10n xvfb xauth fonts-dejavu-core locales python3
    firebird3.0-server-core firebird3.0-utils)
KC_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev fpc clang libclang-rt-14-dev openbox libxcb1-dev dpkg-dev file)
kc_install_packages() {
    local packages=("${KC_RUN_PACKAGES[@]}")
    [ "${1:-test}" = run ] || packages+=("${KC_TEST_PACKAGES[@]}")
    local missing=()
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        kc_log "installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        # The packaged MariaDB service is never started: every server here is private.
        [ -e /usr/sbin/policy-rc.d ] || { printf "#!/bin/sh\nexit 101\n" > /usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d; }
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
    # Locale-dependent tests run under a Bulgarian locale as well.
    if [ "${1:-test}" != run ] && ! locale -a 2>/dev/null | grep -qi '^bg_BG\.utf-\?8$'; then
        sed -i 's/^# *\(bg_BG.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^bg_BG.UTF-8 UTF-8' /etc/locale.gen || echo 'bg_BG.UTF-8 UTF-8' >> /etc/locale.gen
        locale-gen >/dev/null
    fi
}

# kc_port_taken PORT: whether a program listens on 127.0.0.1:PORT.
kc_port_taken() {
    (: <"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# kc_build BUILD_DIR [cmake options...]
kc_build() {
    local dir=$1
    shift
    cmake -S "$KC_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# kc_db_start DIR PORT: starts (initialising when new) a private server whose
# data, socket and pid file live in DIR, on 127.0.0.1:PORT.
kc_db_start() {
    local dir=$1 port=$2
    mkdir -p "$dir"
    if [ ! -d "$dir/data/mysql" ]; then
        rm -rf "$dir/data"
        mariadb-install-db --no-defaults --user=root --datadir="$dir/data" --auth-root-authentication-method=normal \
            --skip-test-db --lower-case-table-names=1 >"$dir/install.log" 2>&1 \
            || { cat "$dir/install.log" >&2; return 1; }
    fi
    if [ -f "$dir/mariadbd.pid" ] && kill -0 "$(cat "$dir/mariadbd.pid")" 2>/dev/null; then
        kc_log "MariaDB already runs on port $port"
        return 0
    fi
    mariadbd --no-defaults --user=root --datadir="$dir/data" --bind-address=127.0.0.1 --port="$port" \
        --socket="$dir/mariadbd.sock" --pid-file="$dir/mariadbd.pid" --skip-name-resolve --skip-log-bin \
        --lower-case-table-names=1 --character-set-server=utf8mb4 --log-error="$dir/mariadbd.err" &
    local i
    for i in $(seq 1 60); do
        if mariadb --socket="$dir/mariadbd.sock" -uroot -e 'select 1' >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.5
    done
    kc_log "MariaDB did not start; see $dir/mariadbd.err"
    tail -20 "$dir/mariadbd.err" >&2
    return 1
}

# kc_test_db_start DIR PORT: a private server (kc_db_start) with the tests'
# user, and its address in the KC_TEST_DB_* variables that the tests read.
kc_test_db_start() {
    kc_db_start "$1" "$2" || return 1
    kc_db_sql "$1" <<SQL
CREATE USER 'kctest'@'%' IDENTIFIED BY 'kctest-pass';
GRANT ALL PRIVILEGES ON *.* TO 'kctest'@'%';
SQL
    export KC_TEST_DB_HOST=127.0.0.1 KC_TEST_DB_PORT=$2 KC_TEST_DB_USER=kctest KC_TEST_DB_PASSWORD=kctest-pass
}

kc_db_stop() {
    local dir=$1
    [ -f "$dir/mariadbd.pid" ] || return 0
    kc_stop_process "$(cat "$dir/mariadbd.pid")" 60
}

# kc_stop_process PID SECONDS: asks the process to end and waits for it; after
# SECONDS it is killed.
kc_stop_process() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 1 $(($2 * 2))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.5
    done
    kill -9 "$pid" 2>/dev/null || true
}

# kc_db_sql DIR: runs SQL from standard input as root through the socket.
kc_db_sql() {
    mariadb --socket="$1/mariadbd.sock" -uroot --default-character-set=utf8mb4 "${@:2}"
}

# kc_demo_chain_start BIN PHARMACIES LOG: starts the demo chain of the build
# folder BIN in the background (the stand-in for the chain's processing of
# pending requests; one Firebird database per pharmacy in PHARMACIES, its
# lines in LOG). It reads the INI beside the program. kc_demo_chain_stop ends it.
kc_demo_chain_start() {
    local bin=$1 dir=$2 log=$3
    mkdir -p "$dir"
    nohup "$bin/kcentral-demo-chain" --pharmacies "$dir" >>"$log" 2>&1 &
    KC_DEMO_CHAIN_PID=$!
    kc_log "demo chain: pharmacy databases in $dir, its log in $log"
}

# Stops the demo chain that kc_demo_chain_start started; it finishes the
# request in hand first.
kc_demo_chain_stop() {
    local pid=${KC_DEMO_CHAIN_PID:-}
    [ -n "$pid" ] || return 0
    KC_DEMO_CHAIN_PID=
    kc_stop_process "$pid" 60
}

# kc_demo_server_lists DEST: copies the lists that only the demo update server
# offers (the second day, db/demo-updates/server/) into its folder DEST.
kc_demo_server_lists() {
    local file
    for file in "$KC_ROOT"/db/demo-updates/server/*; do
        case $file in
            */ANZOKUPDATES.XML) ;; # the catalogue is packed, not served as it is
            *) cp "$file" "$1/" ;;
        esac
    done
}
