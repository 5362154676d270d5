#!/bin/bash
# Runs a benchmark of this tree and of an earlier commit turn about, on a
# MariaDB server of its own, so that both meet the same disk and CPU:
#
#   bench/compare-with-commit.sh COMMIT [ROUNDS] [FILTER]
#
# The earlier commit is built (Release) in a worktree under .work/compare with
# this tree's copy of the benchmark source (it must compile there); this
# tree is built in build-rel. Defaults: 3 rounds, the first load of 10,000
# new drugs as one file (BM_WholeListFile/0/1/10000). KC_BENCH_BUSY_DISK=1
# keeps a writer that syncs every 4 KiB busy beside the runs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:?"usage: $0 COMMIT [ROUNDS] [FILTER]"}
rounds=${2:-3}
filter=${3:-BM_WholeListFile/0/1/10000}
work=$root/.work/compare
port=${KC_BENCH_PORT:-33307}

# shellcheck source=../scripts/lib.sh
source "$root/scripts/lib.sh"

mkdir -p "$work"
if [ ! -d "$work/base" ]; then
    git -C "$root" worktree add --detach "$work/base" "$base" >/dev/null
else
    git -C "$work/base" checkout --quiet --detach "$base"
fi
cp "$root/bench/$(basename "${KC_BENCH_SOURCE:-WholeListFile_bench.cpp}")" "$work/base/bench/"
for tree in "$work/base" "$root"; do
    cmake -S "$tree" -B "$tree/build-rel" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    ninja -C "$tree/build-rel" kcbench >/dev/null
done

db=$work/db
busy=
cleanup() {
    [ -n "$busy" ] && kill "$busy" 2>/dev/null
    kc_db_stop "$db" >/dev/null 2>&1 || true
    rm -f "$work/busy.bin"
}
trap cleanup EXIT
rm -rf "$db"
kc_db_start "$db" "$port" >/dev/null
kc_db_sql "$db" <<< "CREATE USER 'kcbench'@'%' IDENTIFIED BY 'kcbench'; GRANT ALL PRIVILEGES ON *.* TO 'kcbench'@'%';"
export KC_TEST_DB_HOST=127.0.0.1 KC_TEST_DB_PORT=$port KC_TEST_DB_USER=kcbench KC_TEST_DB_PASSWORD=kcbench

if [ "${KC_BENCH_BUSY_DISK:-0}" = 1 ]; then
    (while :; do dd if=/dev/zero of="$work/busy.bin" bs=4k count=2000 oflag=dsync status=none; done) &
    busy=$!
fi

echo "commit $(git -C "$work/base" rev-parse --short HEAD) against this tree ($(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet || echo ', changed')), $rounds rounds, $filter"
for round in $(seq "$rounds"); do
    for side in base this; do
        tree=$root
        [ "$side" = base ] && tree=$work/base
        "$tree/build-rel/bin/kcbench" --benchmark_filter="$filter" 2>/dev/null \
            | grep ' wall ' | sed "s/^/round $round $side: /"
    done
done
