#!/bin/sh
# `cmake --install` into a scratch prefix: the installed quillon-cli
# converts Chinese names with the installed table, the installed window keeps
# its settings in $XDG_CONFIG_HOME/quillon/ only, and a portable copy made of
# the installed files keeps them beside itself.
#   installed_program.sh BUILD_DIR
. "$(dirname "$0")/support.sh"
build=$1
keep_install_manifest "$build"
prefix="$scratch/prefix"

timeout 300 cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$scratch/install.log")"
for f in bin/quillon bin/quillon-cli share/quillon/VuDadoz.dat \
    share/applications/io.github.quillon.Quillon.desktop \
    share/metainfo/io.github.quillon.Quillon.metainfo.xml \
    share/icons/hicolor/48x48/apps/io.github.quillon.Quillon.png \
    share/icons/hicolor/scalable/apps/io.github.quillon.Quillon.svg \
    share/man/man1/quillon-cli.1.gz share/bash-completion/completions/quillon-cli; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/bin/VuDadoz.dat" ] || fail "the table was installed beside the program"

tree_listing "$prefix" >"$scratch/prefix.before"
check_cli_converts "$prefix/bin/quillon-cli"
check_window_settings "$prefix/bin/quillon" "$scratch/config/quillon" "$prefix"
tree_listing "$prefix" | diff "$scratch/prefix.before" - >&2 ||
    fail "the installed program wrote into its installation"

# A portable copy: the programs and their data in one writable folder.
portable="$scratch/usb/Quillon"
mkdir -p "$portable"
cp "$prefix/bin/quillon" "$prefix/bin/quillon-cli" "$prefix/share/quillon/VuDadoz.dat" "$portable/"
check_cli_converts "$portable/quillon-cli"
check_window_settings "$portable/quillon" "$portable"
[ -z "$(ls -A "$scratch/config")" ] || fail "the portable copy wrote into XDG_CONFIG_HOME"
echo "ok"
