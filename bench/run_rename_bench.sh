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
# (Perl) and mmv for the comparison when they are missing and apt-get can.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BUILD_DIR:-build}/bin
COUNT=${COUNT:-100000}
CLASH_COUNT=${CLASH_COUNT:-10000}
TREE_FOLDERS=${TREE_FOLDERS:-10000}
TREE_FILES=${TREE_FILES:-10}
BIG_COUNT=${BIG_COUNT:-1000000}
ROUNDS=${ROUNDS:-5}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillon-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

if ! command -v file-rename >/dev/null 2>&1; then
  apt-get install -y -o DPkg::Lock::Timeout=300 rename >/dev/null 2>&1 || true
fi
PERL_RENAME=$(command -v file-rename || true)
if ! command -v mmv >/dev/null 2>&1; then
  apt-get install -y -o DPkg::Lock::Timeout=300 mmv >/dev/null 2>&1 || true
fi
MMV=$(command -v mmv || true)
# COMPARE=0 leaves the other renamers out (a shorter run).
if [ "${COMPARE:-1}" = 0 ]; then PERL_RENAME=""; MMV=""; fi
# Eight levels deep: the full-path loop pays for the path, the folder-relative
# loop does not.
FOLDER="$WORK/l1/l2/l3/l4/l5/l6/l7/files"
TREE="$WORK/tree"
mkdir -p "$(dirname "$FOLDER")"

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
  cli_on "$FOLDER" --apply --journal-folder "$JOURNALS" "$@"
}
undo() {  # quillon-cli --undo --apply of the newest journal, output discarded
  "$BIN/bench_measure" sh -c '"$0" "$@" >/dev/null' "$BIN/quillon-cli" --undo --apply \
    --journal-folder "$JOURNALS"
}
cli_on() {  # cli_on FOLDER OPTION...
  local folder=$1
  shift
  "$BIN/bench_measure" sh -c '"$0" "$@" >/dev/null' "$BIN/quillon-cli" \
    --what prefix --prefix-mode replace --new-prefix photo "$@" "$folder"
}
fresh_upper() {  # a folder of $COUNT empty files FILE_000001.txt ...
  rm -rf "$FOLDER"
  "$BIN/bench_make_files" "$FOLDER" FILE_ "$COUNT"
  sync
}
fresh_tree() {
  rm -rf "$TREE"
  "$BIN/bench_make_files" --tree "$TREE" "$TREE_FOLDERS" "$TREE_FILES" file_
  sync
}

# The dry runs change nothing: their folders are made once.
DRY="$WORK/dry"
BIG="$WORK/big"
EMPTY="$WORK/empty"
"$BIN/bench_make_files" "$DRY" file_ "$COUNT"
"$BIN/bench_make_files" "$BIG" file_ "$BIG_COUNT"
mkdir -p "$EMPTY"
sync

for round in $(seq "$ROUNDS"); do
  fresh "$COUNT"
  keep loop "$("$BIN/bench_measure" "$BIN/bench_rename_loop" "$FOLDER" file_ photo "$COUNT")"

  fresh "$COUNT"
  keep atloop "$("$BIN/bench_measure" "$BIN/bench_rename_at_loop" "$FOLDER" file_ photo "$COUNT")"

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

  if [ -n "$MMV" ]; then
    fresh "$COUNT"
    keep mmv "$("$BIN/bench_measure" sh -c 'cd "$1" && "$0" "file_*" "photo#1"' "$MMV" "$FOLDER")"
    test -e "$FOLDER/photo000001.txt"
  fi

  fresh_tree
  keep treeloop "$("$BIN/bench_measure" "$BIN/bench_rename_at_loop" --tree "$TREE" \
    "$TREE_FOLDERS" "$TREE_FILES" file_ photo)"

  # The same loop on two threads, each taking every other folder: renames in
  # different folders do not wait for each other, and quillon-cli renames a
  # tree without a journal on several threads.
  fresh_tree
  keep treeloop2 "$("$BIN/bench_measure" "$BIN/bench_rename_at_loop" --tree "$TREE" \
    "$TREE_FOLDERS" "$TREE_FILES" file_ photo 2)"

  fresh_tree
  keep tree "$(cli_on "$TREE" --apply --no-journal --increment 1 --subfolders)"
  test -e "$TREE/d00001/photo01.txt" && test -e "$TREE/d$(printf %05d "$TREE_FOLDERS")/photo01.txt"
  # The tree with its journal, on one thread (a journaled run keeps a single
  # file in flight), against the single in-folder loop.
  fresh_tree
  keep treejournal "$(cli_on "$TREE" --apply --journal-folder "$JOURNALS" --increment 1 --subfolders)"
  test -e "$TREE/d00001/photo01.txt"

  # Lower-casing (--format 0) of 100,000 names against the same case changes
  # by renameat2 relative to the folder.
  fresh_upper
  keep caseloop "$("$BIN/bench_measure" "$BIN/bench_rename_at_loop" "$FOLDER" FILE_ file_ "$COUNT")"
  fresh_upper
  keep format "$("$BIN/bench_measure" sh -c '"$0" "$@" >/dev/null' "$BIN/quillon-cli" \
    --format 0 --apply --journal-folder "$JOURNALS" "$FOLDER")"
  test -e "$FOLDER/file_000001.txt"

  # The tree's dry run: its peak memory per file, as the one folder's.
  fresh_tree
  keep drytree "$(cli_on "$TREE" --increment 1 --subfolders --dry-run)"

  keep dryempty "$(cli_on "$EMPTY" --increment 1 --dry-run 2>/dev/null)"
  keep dry "$(cli_on "$DRY" --increment 1 --dry-run)"
  keep drybig "$(cli_on "$BIG" --increment 1 --dry-run)"

  fresh "$CLASH_COUNT"
  keep distinct "$(cli --increment 1)"

  fresh "$CLASH_COUNT"
  keep same "$(cli --no-counter)"
  test -e "$FOLDER/photo.txt" && test -e "$FOLDER/photo($((CLASH_COUNT - 1))).txt"
done

line() {  # line LABEL NAME FILES
  awk -v l="$1" -v w="${WALL[$2]}" -v c="${CPU[$2]}" -v n="$3" 'BEGIN {
    printf "  %-30s wall %7.3f s (%7.0f files/s)   cpu %7.3f s\n", l, w, n / w, c }'
}
ratio() {  # ratio LABEL NUMERATOR DENOMINATOR
  awk -v l="$1" -v wa="${WALL[$2]}" -v wb="${WALL[$3]}" -v ca="${CPU[$2]}" -v cb="${CPU[$3]}" \
    'BEGIN { printf "  %-46s wall %.2f   cpu %.2f\n", l, wa / wb, ca / cb }'
}

echo "$COUNT empty files eight folders deep, prefix replaced with a counter; best of $ROUNDS rounds"
echo "  on $(stat -f -c %T "$WORK") at $WORK, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
line "renameat2 loop, in the folder" atloop "$COUNT"
line "renameat2 loop, full paths" loop "$COUNT"
line "quillon-cli --apply" cli "$COUNT"
line "quillon-cli --apply --no-journal" nojournal "$COUNT"
line "quillon-cli --undo --apply" undo "$COUNT"
[ -n "$PERL_RENAME" ] && line "rename (Perl)" perl "$COUNT"
[ -n "$MMV" ] && line "mmv" mmv "$COUNT"
ratio "quillon-cli files/s against the in-folder loop" atloop cli
ratio "without journal files/s against the in-folder loop" atloop nojournal
ratio "time with journal against without" cli nojournal
ratio "restore files/s against the in-folder loop" atloop undo
ratio "full-path loop files/s against the in-folder loop" atloop loop
[ -n "$PERL_RENAME" ] && ratio "rename (Perl) files/s against the in-folder loop" atloop perl
[ -n "$MMV" ] && ratio "mmv files/s against the in-folder loop" atloop mmv
echo "  quillon-cli peak memory: ${PEAK[cli]} kB"
TREE_COUNT=$((TREE_FOLDERS * TREE_FILES))
echo "$TREE_FOLDERS folders of $TREE_FILES files, --subfolders"
line "renameat2 loop, in each folder" treeloop "$TREE_COUNT"
line "renameat2 loop, two threads" treeloop2 "$TREE_COUNT"
line "quillon-cli --subfolders" tree "$TREE_COUNT"
ratio "quillon-cli files/s against the in-folder loop" treeloop tree
ratio "quillon-cli files/s against the two-thread loop" treeloop2 tree
line "quillon-cli --subfolders, journal" treejournal "$TREE_COUNT"
ratio "with journal, files/s against the in-folder loop" treeloop treejournal
echo "$COUNT names lower-cased (--format 0)"
line "renameat2 loop, same case changes" caseloop "$COUNT"
line "quillon-cli --format 0 --apply" format "$COUNT"
ratio "quillon-cli files/s against the loop" caseloop format
echo "dry runs (--dry-run), against the in-folder loop over $COUNT files"
line "dry run, $COUNT files" dry "$COUNT"
line "dry run, $BIG_COUNT files" drybig "$BIG_COUNT"
awk -v d="${WALL[dry]}" -v l="${WALL[atloop]}" -v dc="${CPU[dry]}" -v lc="${CPU[atloop]}" \
  'BEGIN { printf "  %-46s wall %.2f   cpu %.2f\n", "dry run time against the in-folder loop", d / l, dc / lc }'
ratio "dry run of $BIG_COUNT against $COUNT files, time" drybig dry
awk -v b="${PEAK[drybig]}" -v s="${PEAK[dry]}" -v e="${PEAK[dryempty]}" -v n="$BIG_COUNT" -v m="$COUNT" \
  'BEGIN { printf "  peak memory: empty folder %d kB, %d files %d kB, %d files %d kB\n", e, m, s, n, b
           printf "  %-46s %.0f bytes\n", "peak above the empty folder, per file (" n ")", (b - e) * 1024 / n
           printf "  %-46s %.0f bytes\n", "peak above the empty folder, per file (" m ")", (s - e) * 1024 / m }'
awk -v t="${PEAK[drytree]}" -v e="${PEAK[dryempty]}" -v n="$TREE_COUNT" \
  'BEGIN { printf "  %-46s %.0f bytes\n", "--subfolders dry run, peak above the empty folder, per file", (t - e) * 1024 / n }'
echo "$CLASH_COUNT empty files to one name (numbered) against distinct names"
line "distinct names" distinct "$CLASH_COUNT"
line "one name" same "$CLASH_COUNT"
ratio "time of one name against distinct names" same distinct
