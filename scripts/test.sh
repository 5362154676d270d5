#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB, runs every test
# with ctest and stops the server again. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

BUILD=${KC_TEST_BUILD:-$KC_ROOT/build-test}
DBDIR=$(mktemp -d /tmp/kcentral-testdb.XXXXXX)
PORT=${KC_TEST_DB_PORT:-$((20000 + RANDOM % 20000))}

kc_install_packages test
kc_build "$BUILD" ${KC_TEST_CMAKE_ARGS:-}

cleanup() { kc_db_stop "$DBDIR"; rm -rf "$DBDIR"; }
trap cleanup EXIT
kc_test_db_start "$DBDIR" "$PORT"

export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 600
