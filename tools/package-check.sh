#!/usr/bin/env bash
# Builds the release Debian package and checks it as it would be installed:
# lintian finds no error or warning (beyond the package's own overrides, each
# with its reason); unpacked into a throw-away root, its fields, its files,
# the installed programs and manual pages. With --install (as root) it is also installed
# with apt-get, read with man, removed, and checked to leave no file behind.
# Usage: tools/package-check.sh [--install] [BUILD_DIR]
set -euo pipefail
install=false
if [ "${1:-}" = --install ]; then
  install=true
  shift
fi
cd "$(dirname "$0")/.."
tools/deps.sh package
build=${1:-build-package}

fail() {
  echo "package-check: $*" >&2
  exit 1
}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/vexlan-editor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/vexlan-editor_*_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "no single package in $build"
fi
deb=${debs[0]}
version=$(sed -n 's/^project(VexlanEditor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(basename "$deb")" = "vexlan-editor_${version}-1_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected name $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
[ "$(dpkg-deb -f "$deb" Package)" = vexlan-editor ] || fail "package name"
# Findings go to standard error; informational ones do not fail the check.
lintian --allow-root --fail-on error,warning "$deb" >&2 || fail "lintian has findings (above)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
changelog=$(gzip -dc "$root/usr/share/doc/vexlan-editor/changelog.Debian.gz")
[[ $changelog == "vexlan-editor (${version}-1) "* ]] || fail "changelog names another version"

# Exactly the programs, the manual pages, the README with its pages and the package's own files.
expected="./usr/bin/vexlan-editor
./usr/bin/vexlan-sample-saves
./usr/share/doc/vexlan-editor/README.md
./usr/share/doc/vexlan-editor/changelog.Debian.gz
./usr/share/doc/vexlan-editor/copyright
./usr/share/doc/vexlan-editor/doc/GUARANTEES.md
./usr/share/doc/vexlan-editor/doc/TERMINALS.md
./usr/share/doc/vexlan-editor/doc/USING.md
./usr/share/lintian/overrides/vexlan-editor
./usr/share/man/man1/vexlan-editor.1.gz
./usr/share/man/man1/vexlan-sample-saves.1.gz"
files=$(cd "$root" && find . -type f -o -type l | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "unexpected files:"$'\n'"$files"

# A dynamically linked program must depend on what it links.
dynamic=$(readelf -d "$root/usr/bin/vexlan-editor" 2>/dev/null || true)
if grep -q NEEDED <<<"$dynamic"; then
  [[ $(dpkg-deb -f "$deb" Depends) == *libc6* ]] || fail "dependencies missing"
fi

got=$("$root/usr/bin/vexlan-editor" --version)
[ "$got" = "vexlan-editor $version" ] || fail "installed --version says: $got"
"$root/usr/bin/vexlan-sample-saves" "$root/game" >/dev/null
# Outputs are read whole before they are searched: grep -q stopping early
# would fail the writer with SIGPIPE under pipefail.
listing=$("$root/usr/bin/vexlan-editor" --list "$root/game")
grep -q '^Slot 1  SAVE1.GAM  saved game, ' <<<"$listing" ||
  fail "installed --list does not list the sample saves"
tools/man-lint.sh "$root"/usr/share/man/man1/*.1.gz
page=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/vexlan-editor.1.gz" 2>/dev/null)
grep -q 'vexlan-editor --list' <<<"$page" || fail "the installed manual page does not show"

if $install; then
  [ "$(id -u)" -eq 0 ] || fail "--install needs root"
  ! dpkg-query -W vexlan-editor >/dev/null 2>&1 || fail "vexlan-editor is installed already"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq "$(realpath "$deb")" >/dev/null
  installed=$(dpkg -L vexlan-editor)
  [ "$(command -v vexlan-editor)" = /usr/bin/vexlan-editor ] || fail "not on PATH"
  page=$(MANPAGER=cat MANWIDTH=80 man vexlan-editor 2>/dev/null)
  grep -q 'vexlan-editor --list' <<<"$page" || fail "man vexlan-editor shows nothing"
  apt-get remove -y -qq vexlan-editor >/dev/null
  while read -r path; do
    [ -f "$path" ] && fail "left behind: $path"
  done <<<"$installed"
  status=$(dpkg-query -W -f='${Status}' vexlan-editor 2>/dev/null || true)
  [[ $status != *" ok installed" ]] || fail "still installed: $status"
fi
echo "package-check: $(basename "$deb") is good"
