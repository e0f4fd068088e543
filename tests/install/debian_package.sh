#!/bin/sh
# The Debian package: its dependencies come from the linked libraries, it
# recommends the Chinese font, and unpacked into a scratch root its
# quillon-cli converts Chinese names with the packaged table and its window
# keeps its settings in $XDG_CONFIG_HOME/quillon/.
#   debian_package.sh BUILD_DIR
. "$(dirname "$0")/support.sh"
build=$1
keep_install_manifest "$build"

timeout 600 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" \
    >"$scratch/cpack.log" 2>&1 || fail "cpack: $(cat "$scratch/cpack.log")"
set -- "$scratch"/package/quillon_*.deb
[ -f "$1" ] || fail "no package made: $(cat "$scratch/cpack.log")"
deb=$1

depends=$(timeout 60 dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libc6; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done
[ "$(timeout 60 dpkg-deb -f "$deb" Recommends)" = "fonts-wqy-microhei, fonts-liberation2" ] ||
    fail "the package does not recommend fonts-wqy-microhei and fonts-liberation2"

root="$scratch/root"
timeout 120 dpkg -x "$deb" "$root" || fail "dpkg -x failed"
for f in usr/bin/quillon usr/bin/quillon-cli usr/share/quillon/VuDadoz.dat \
    usr/share/applications/io.github.quillon.Quillon.desktop \
    usr/share/man/man1/quillon-cli.1.gz; do
    [ -f "$root/$f" ] || fail "not in the package: $f"
done
tree_listing "$root" >"$scratch/root.before"
check_cli_converts "$root/usr/bin/quillon-cli"
check_window_settings "$root/usr/bin/quillon" "$scratch/config/quillon" "$root"
tree_listing "$root" | diff "$scratch/root.before" - >&2 ||
    fail "the unpacked program wrote into its installation"
echo "ok"
