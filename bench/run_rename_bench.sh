#!/bin/bash
# Hand-run benchmarks of the rename engine (never part of ctest). Every figure
# is compared with a baseline measured in the same run, on the same file
# system, with fresh files for every measurement; the variants take turns in
# each round and the best of ROUNDS is kept, both for wall-clock time and for
# processor time (user + system, the steadier figure on a shared machine).
#
#   BUILD_DIR=build ROUNDS=5 bench/run_rename_bench.sh
#
# Needs the bench programs and quillon-cli built. Installs Debian's "rename"
# (Perl) for the comparison when it is missing and apt-get can.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BUILD_DIR:-build}/bin
COUNT=${COUNT:-100000}
CLASH_COUNT=${CLASH_COUNT:-10000}
ROUNDS=${ROUNDS:-5}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillon-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

if ! command -v file-rename >/dev/null 2>&1; then
  apt-get install -y -o DPkg::Lock::Timeout=300 rename >/dev/null 2>&1 || true
fi
PERL_RENAME=$(command -v file-rename || true)
FOLDER="$WORK/files"

fresh() {  # a folder of $1 empty files file_000001.txt ...
  rm -rf "$FOLDER"
  "$BIN/bench_make_files" "$FOLDER" file_ "$1"
  sync
}

declare -A WALL CPU PEAK
keep() {  # keep NAME "WALL CPU PEAK": the best times, the last peak
  local wall cpu peak
  read -r wall cpu peak <<<"$2"
  WALL[$1]=$(awk -v a="${WALL[$1]:-}" -v b="$wall" 'BEGIN { print (a == "" || b < a) ? b : a }')
  CPU[$1]=$(awk -v a="${CPU[$1]:-}" -v b="$cpu" 'BEGIN { print (a == "" || b < a) ? b : a }')
  PEAK[$1]=$peak
}

JOURNALS="$WORK/journal"
cli() {  # quillon-cli --apply on the folder with the given options, output discarded
  "$BIN/bench_measure" sh -c '"$0" "$@" >/dev/null' "$BIN/quillon-cli" --apply \
    --journal-folder "$JOURNALS" --what prefix --prefix-mode replace --new-prefix photo \
    "$@" "$FOLDER"
}
undo() {  # quillon-cli --undo --apply of the newest journal, output discarded
  "$BIN/bench_measure" sh -c '"$0" "$@" >/dev/null' "$BIN/quillon-cli" --undo --apply \
    --journal-folder "$JOURNALS"
}

for round in $(seq "$ROUNDS"); do
  fresh "$COUNT"
  keep loop "$("$BIN/bench_measure" "$BIN/bench_rename_loop" "$FOLDER" file_ photo "$COUNT")"

  fresh "$COUNT"
  keep cli "$(cli --increment 1)"
  test -e "$FOLDER/photo000001.txt" && test -e "$FOLDER/photo$(printf %06d "$COUNT").txt"
  sync
  keep undo "$(undo)"
  test -e "$FOLDER/file_000001.txt" && test -e "$FOLDER/file_$(printf %06d "$COUNT").txt"

  fresh "$COUNT"
  keep nojournal "$(cli --increment 1 --no-journal)"
  test -e "$FOLDER/photo000001.txt"

  if [ -n "$PERL_RENAME" ]; then
    fresh "$COUNT"
    keep perl "$("$BIN/bench_measure" sh -c 'cd "$1" && ls -U | "$0" "s/^file_/photo/"' \
      "$PERL_RENAME" "$FOLDER")"
    test -e "$FOLDER/photo000001.txt"
  fi

  fresh "$CLASH_COUNT"
  keep distinct "$(cli --increment 1)"

  fresh "$CLASH_COUNT"
  keep same "$(cli --no-counter)"
  test -e "$FOLDER/photo.txt" && test -e "$FOLDER/photo($((CLASH_COUNT - 1))).txt"
done

line() {  # line LABEL NAME FILES
  awk -v l="$1" -v w="${WALL[$2]}" -v c="${CPU[$2]}" -v n="$3" 'BEGIN {
    printf "  %-24s wall %7.3f s (%7.0f files/s)   cpu %7.3f s\n", l, w, n / w, c }'
}
ratio() {  # ratio LABEL NUMERATOR DENOMINATOR
  awk -v l="$1" -v wa="${WALL[$2]}" -v wb="${WALL[$3]}" -v ca="${CPU[$2]}" -v cb="${CPU[$3]}" \
    'BEGIN { printf "  %-46s wall %.2f   cpu %.2f\n", l, wa / wb, ca / cb }'
}

echo "$COUNT empty files, prefix replaced with a counter; best of $ROUNDS rounds"
echo "  on $(stat -f -c %T "$WORK") at $WORK, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
line "plain renameat2 loop" loop "$COUNT"
line "quillon-cli --apply" cli "$COUNT"
line "quillon-cli --apply --no-journal" nojournal "$COUNT"
line "quillon-cli --undo --apply" undo "$COUNT"
[ -n "$PERL_RENAME" ] && line "rename (Perl)" perl "$COUNT"
ratio "quillon-cli files/s against the plain loop" loop cli
ratio "without journal files/s against the plain loop" loop nojournal
ratio "time with journal against without" cli nojournal
ratio "restore files/s against the plain loop" loop undo
[ -n "$PERL_RENAME" ] && ratio "quillon-cli files/s against rename (Perl)" perl cli
echo "  quillon-cli peak memory: ${PEAK[cli]} kB"
echo "$CLASH_COUNT empty files to one name (numbered) against distinct names"
line "distinct names" distinct "$CLASH_COUNT"
line "one name" same "$CLASH_COUNT"
ratio "time of one name against distinct names" same distinct
