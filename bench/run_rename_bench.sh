#!/bin/bash
# Hand-run benchmarks of the rename engine (never part of ctest). Each figure
# is compared with a baseline measured in the same run, on the same file
# system, with fresh files for every measurement; the best of ROUNDS is kept.
#
#   BUILD_DIR=build ROUNDS=3 bench/run_rename_bench.sh
#
# Needs the bench programs built (cmake --build build). Installs Debian's
# "rename" (Perl) for the comparison when it is missing and apt-get works.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BUILD_DIR:-build}/bin
COUNT=${COUNT:-100000}
CLASH_COUNT=${CLASH_COUNT:-10000}
ROUNDS=${ROUNDS:-3}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillon-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

if ! command -v file-rename >/dev/null 2>&1; then
  apt-get install -y -o DPkg::Lock::Timeout=300 rename >/dev/null 2>&1 || true
fi
PERL_RENAME=$(command -v file-rename || true)

fresh() {  # fresh FOLDER COUNT: a folder of COUNT empty files file_000001.txt ...
  rm -rf "$1"
  "$BIN/bench_make_files" "$1" file_ "$2"
  sync
}

measure() {  # prints "SECONDS PEAK_KB"
  "$BIN/bench_measure" "$@"
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }

loop_best="" cli_best="" cli_peak="" perl_best="" same_best="" distinct_best=""
for round in $(seq "$ROUNDS"); do
  folder="$WORK/files"

  fresh "$folder" "$COUNT"
  read -r seconds _ < <(measure "$BIN/bench_rename_loop" "$folder" file_ photo "$COUNT")
  loop_best=$(min "$loop_best" "$seconds")

  fresh "$folder" "$COUNT"
  read -r seconds peak < <(measure sh -c '"$0" --what prefix --prefix-mode replace \
      --new-prefix photo --increment 1 "$1" >/dev/null' "$BIN/quillon-cli" "$folder")
  cli_best=$(min "$cli_best" "$seconds")
  cli_peak=$peak
  test -e "$folder/photo000001.txt" && test -e "$folder/photo$(printf %06d "$COUNT").txt"

  if [ -n "$PERL_RENAME" ]; then
    fresh "$folder" "$COUNT"
    read -r seconds _ < <(measure sh -c 'cd "$1" && ls -U | "$0" "s/^file_/photo/"' \
        "$PERL_RENAME" "$folder")
    perl_best=$(min "$perl_best" "$seconds")
  fi

  fresh "$folder" "$CLASH_COUNT"
  read -r seconds _ < <(measure sh -c '"$0" --what prefix --prefix-mode replace \
      --new-prefix photo --increment 1 "$1" >/dev/null' "$BIN/quillon-cli" "$folder")
  distinct_best=$(min "$distinct_best" "$seconds")

  fresh "$folder" "$CLASH_COUNT"
  read -r seconds _ < <(measure sh -c '"$0" --what prefix --prefix-mode replace \
      --new-prefix photo --no-counter "$1" >/dev/null' "$BIN/quillon-cli" "$folder")
  same_best=$(min "$same_best" "$seconds")
  test -e "$folder/photo($((CLASH_COUNT - 1))).txt"
done

report() { awk "BEGIN { $1 }"; }
echo "Files: $COUNT empty files, prefix replaced with a counter; best of $ROUNDS rounds"
echo "File system: $(stat -f -c %T "$WORK")"
report "printf \"  plain renameat2 loop   %8.3f s  %9.0f files/s\n\", $loop_best, $COUNT / $loop_best"
report "printf \"  quillon-cli            %8.3f s  %9.0f files/s\n\", $cli_best, $COUNT / $cli_best"
if [ -n "$perl_best" ]; then
  report "printf \"  rename (Perl)          %8.3f s  %9.0f files/s\n\", $perl_best, $COUNT / $perl_best"
fi
report "printf \"  quillon-cli / plain loop (files per second): %.2f\n\", $loop_best / $cli_best"
if [ -n "$perl_best" ]; then
  report "printf \"  quillon-cli / rename (Perl) (files per second): %.2f\n\", $perl_best / $cli_best"
fi
echo "  quillon-cli peak memory: $cli_peak kB"
echo "Files: $CLASH_COUNT empty files, no counter (one name) against distinct names"
report "printf \"  distinct names         %8.3f s\n\", $distinct_best"
report "printf \"  one name (numbered)    %8.3f s\n\", $same_best"
report "printf \"  one name / distinct (time): %.2f\n\", $same_best / $distinct_best"
