#!/bin/sh
# The desktop entry and the AppStream file pass their validators.
#   desktop_files.sh SOURCE_DIR
set -eu
data="$1/data/desktop"
timeout 60 desktop-file-validate "$data/io.github.quillon.Quillon.desktop"
timeout 60 appstreamcli validate --no-net "$data/io.github.quillon.Quillon.metainfo.xml"
