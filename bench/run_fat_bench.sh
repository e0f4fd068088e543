#!/bin/bash
# Hand-run benchmark (never part of ctest): COUNT empty files IMG_000001.txt
# ... lower-cased on a FAT image mounted through fusefat, quillon-cli
# --format 0 against a plain loop of rename calls over the same names. Each
# measurement gets a freshly made and mounted image; the two take turns and
# the best of ROUNDS is kept. Needs root, /dev/fuse, dosfstools and fusefat.
#
#   BUILD_DIR=build ROUNDS=3 COUNT=10000 bench/run_fat_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BUILD_DIR:-build}/bin
COUNT=${COUNT:-10000}
ROUNDS=${ROUNDS:-3}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillon-fat-bench-XXXXXX")
MNT="$WORK/card"
mkdir "$MNT"
unmount() { mountpoint -q "$MNT" && umount -l "$MNT" || true; }
trap 'unmount; rm -rf "$WORK"' EXIT

fresh() {  # a new FAT image holding $COUNT files in DCIM, mounted at $MNT
  unmount
  rm -f "$WORK/card.img"
  truncate -s 64M "$WORK/card.img"
  timeout 60 mkfs.vfat "$WORK/card.img" >/dev/null
  timeout 60 fusefat -o rw+ "$WORK/card.img" "$MNT" 2>/dev/null
  mkdir "$MNT/DCIM"
  timeout 600 "$BIN/bench_make_files" "$MNT/DCIM" IMG_ "$COUNT"
  sync
}

best() { awk -v a="${1:-}" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
LOOP="" CLI=""
for round in $(seq "$ROUNDS"); do
  fresh
  read -r wall _ <<<"$(timeout 3600 "$BIN/bench_measure" "$BIN/bench_case_rename_loop" "$MNT/DCIM" IMG_ "$COUNT")"
  LOOP=$(best "$LOOP" "$wall")
  [ -e "$MNT/DCIM/img_000001.txt" ] || { echo "the loop did not lower-case" >&2; exit 1; }
  fresh
  read -r wall _ <<<"$(timeout 3600 "$BIN/bench_measure" sh -c '"$0" "$@" >/dev/null' "$BIN/quillon-cli" --format 0 "$MNT/DCIM")"
  CLI=$(best "$CLI" "$wall")
  [ "$(ls "$MNT/DCIM" | grep -c '^img_[0-9]*\.txt$')" = "$COUNT" ] || { echo "quillon-cli did not give the plain names" >&2; exit 1; }
  echo "round $round: loop ${LOOP}s, quillon-cli ${CLI}s (best so far)"
done
awk -v n="$COUNT" -v l="$LOOP" -v c="$CLI" 'BEGIN {
  printf "plain rename loop   %.3f s  %.0f files/s\n", l, n / l
  printf "quillon-cli         %.3f s  %.0f files/s\n", c, n / c
  printf "quillon-cli / loop, files/s: %.2f\n", l / c }'
