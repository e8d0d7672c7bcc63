#!/usr/bin/env bash
# Brings the regular weight of the icon font into the build tree: <dest>/Phosphor.ttf.
# The version is pinned so code points never move under the screens.
set -euo pipefail
dest=${1:?destination folder}
version=2.1.2
[[ -s "$dest/Phosphor.ttf" ]] && exit 0
mkdir -p "$dest"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack "@phosphor-icons/web@$version" --silent >/dev/null)
tar -xzf "$work"/phosphor-icons-web-"$version".tgz -C "$work" package/src/regular/Phosphor.ttf
cp "$work/package/src/regular/Phosphor.ttf" "$dest/Phosphor.ttf"
