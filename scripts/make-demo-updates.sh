#!/usr/bin/env bash
# make-demo-updates.sh BIN OUT: builds the demo update folder OUT from
# db/demo-updates with the decoder and the unpacker of the build folder BIN.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

BIN=$(cd "$1" && pwd)
OUT=$2
SRC=$KC_ROOT/db/demo-updates

rm -rf "$OUT"
mkdir -p "$OUT"
for plain in "$SRC"/*.plain; do
    "$BIN/Decrypt" --encode "$plain" "$OUT/$(basename "$plain" .plain)"
done
for file in "$SRC"/*; do
    case $file in
        *.plain | *.md | *.d | */server) ;; # server/: what only the update server holds
        *) cp "$file" "$OUT/" ;;
    esac
done
(cd "$SRC/drugs.zip.d" && "$BIN/sevenzip" a -tzip -bso0 -bsp0 "$(cd "$OUT" && pwd)/drugs.zip" ./*)
