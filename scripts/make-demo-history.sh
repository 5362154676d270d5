#!/usr/bin/env bash
# make-demo-history.sh BIN OUT: builds the update server's demo history folder
# OUT (the list ANZOKHIST.ZIP and the history data files *.nhfz.zip) from
# db/demo-history with the container writer of the console program in BIN.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

BIN=$(cd "$1" && pwd)
OUT=$2
SRC=$KC_ROOT/db/demo-history

rm -rf "$OUT"
mkdir -p "$OUT"
for dir in "$SRC"/*.nhfz.zip.d; do
    "$BIN/kcentral-cli" pack "$OUT/$(basename "$dir" .d)" "$dir"/*
done
"$BIN/kcentral-cli" pack "$OUT/ANZOKHIST.ZIP" "$SRC/ANZOKHIST.xml"
