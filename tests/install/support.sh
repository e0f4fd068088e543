# Shared by the install tests: a scratch folder removed at exit, failure
# reports, and the checks run against an installed or unpacked copy.
# Every program under test runs under `timeout`.

set -eu

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillon-install-test.XXXXXX")
manifest=""
cleanup() {
    if [ -n "$manifest" ]; then
        if [ -e "$scratch/install_manifest.txt" ]; then
            cp -p "$scratch/install_manifest.txt" "$manifest"
        else
            rm -f "$manifest"
        fi
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# keep_install_manifest BUILD_DIR: cmake --install and cpack both rewrite
# BUILD_DIR/install_manifest.txt, the list a user's own install left for
# uninstalling; it is put back as it was at exit.
keep_install_manifest() {
    manifest="$1/install_manifest.txt"
    if [ -e "$manifest" ]; then cp -p "$manifest" "$scratch/install_manifest.txt"; fi
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The test folder of Chinese names and what the pinyin operation makes of it.
make_chinese_folder() {
    mkdir -p "$1"
    : >"$1/中华人民共和国.TXT"
    : >"$1/北京.txt"
}
expected_pinyin_lines() {
    printf '%s\n' "中华人民共和国.TXT -> zhonghuarenming.txt" "北京.txt -> beijing.txt"
}

# check_cli_converts CLI: a dry run of the pinyin operation with CLI on a
# folder of Chinese names gives their pinyin names and changes nothing.
check_cli_converts() {
    cli=$1
    folder="$scratch/names"
    rm -rf "$folder"
    make_chinese_folder "$folder"
    HOME="$scratch/cli-home" XDG_CONFIG_HOME="$scratch/cli-config" \
        timeout 60 "$cli" --format 7 --dry-run "$folder" >"$scratch/cli.out" 2>"$scratch/cli.err" ||
        fail "$cli exited with $?: $(cat "$scratch/cli.err")"
    [ ! -s "$scratch/cli.err" ] || fail "$cli complained: $(cat "$scratch/cli.err")"
    expected_pinyin_lines | sort >"$scratch/cli.expected"
    sort "$scratch/cli.out" | diff "$scratch/cli.expected" - >&2 ||
        fail "$cli did not convert the Chinese names with its table"
    [ -e "$folder/北京.txt" ] || fail "the dry run renamed a file"
}

# check_window_settings EXE SETTINGS_FOLDER WATCHED...: starts the window
# program offscreen with a scratch HOME and XDG_CONFIG_HOME, waits until its
# start-up has written its settings, checks that it is still running (it got
# to its main window), ends it, and checks that SETTINGS_FOLDER holds the
# only settings file found in the scratch folder and the WATCHED folders.
check_window_settings() {
    exe=$1 settings_folder=$2
    shift 2
    home="$scratch/home" config="$scratch/config"
    rm -rf "$home" "$config"
    mkdir -p "$home" "$config"
    settings="$settings_folder/quillon.ini"
    HOME="$home" XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$scratch" QT_QPA_PLATFORM=offscreen \
        timeout 60 "$exe" >"$scratch/window.log" 2>&1 &
    pid=$!
    waited=0
    until grep -qi '^languagedefault=' "$settings" 2>/dev/null &&
        [ -e "$settings_folder/Language/chinesegb2312.lng" ]; do
        kill -0 "$pid" 2>/dev/null || fail "$exe ended at start-up: $(cat "$scratch/window.log")"
        [ "$waited" -lt 400 ] || fail "$exe wrote no settings to $settings in 40 s"
        sleep 0.1
        waited=$((waited + 1))
    done
    # Showing the window comes right after the settings; let it get there.
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "$exe ended after start-up: $(cat "$scratch/window.log")"
    kill "$pid"
    wait "$pid" || true
    found=$(find "$scratch" "$@" -name 'quillon.ini' | sort)
    [ "$found" = "$settings" ] || fail "settings files: $found (expected only $settings)"
}

# tree_listing FOLDER: every path below FOLDER, to see that running the
# program added nothing to it.
tree_listing() {
    (cd "$1" && find . | sort)
}
