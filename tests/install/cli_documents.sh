#!/bin/sh
# The manual page and the bash completion name exactly the options that
# `quillon-cli --help` lists.
#   cli_documents.sh SOURCE_DIR QUILLON_CLI
. "$(dirname "$0")/support.sh"
source_dir=$1 cli=$2

options() {
    grep -o -- '--[a-z][a-z-]*' | sort -u
}
timeout 60 "$cli" --help | options >"$scratch/help"
[ -s "$scratch/help" ] || fail "quillon-cli --help lists no options"
# In the page's source a dash is written \-.
sed 's/\\-/-/g' "$source_dir/data/man/quillon-cli.1" | options >"$scratch/man"
diff "$scratch/help" "$scratch/man" >&2 ||
    fail "the manual page and --help differ in their options (< help, > page)"

completion="$source_dir/data/completion/quillon-cli"
timeout 60 bash -n "$completion" || fail "the completion file is not valid bash"
# The options the completion offers after "--".
timeout 60 bash -c '. "$1"; COMP_WORDS=(quillon-cli --); COMP_CWORD=1; _quillon_cli
    printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" | options >"$scratch/completion"
diff "$scratch/help" "$scratch/completion" >&2 ||
    fail "the completion and --help differ in their options (< help, > completion)"
echo "ok"
