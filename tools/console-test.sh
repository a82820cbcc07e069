#!/usr/bin/env bash
# Runs the release program on a real Linux console: Debian's kernel in QEMU
# (no KVM needed) from an initramfs made here of busybox, the static release
# program, the linux terminfo entry, kbd's setfont, console-setup's fonts and
# gpm (downloaded and unpacked, not installed) with the kernel's PS/2 mouse
# driver, then tests/console's checks on
# screen dumps. Screens are left in BUILD_TEST/console/screens.
#   tools/console-test.sh [release-build-dir] [test-build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh console
release=${1:-build-release}
tests=${2:-build-test}
[ -x "$release/vexlan-editor" ] || { echo "console-test: build $release first (tools/check-release.sh)" >&2; exit 2; }
[ -x "$tests/tests/console_test" ] || { echo "console-test: build $tests first (./test.sh)" >&2; exit 2; }
readelf -d "$release/vexlan-editor" | grep -q NEEDED &&
  { echo "console-test: $release/vexlan-editor is not linked statically" >&2; exit 2; }

work=$(realpath "$tests")/console
mkdir -p "$work/debs" "$work/screens"
download() {
  (cd "$work/debs" && ls "$1"_*.deb >/dev/null 2>&1 ||
    apt-get download -q "$1" 2>/dev/null || { apt-get update -qq && apt-get download -q "$1"; })
}
for package in console-setup-linux kbd gpm; do
  download "$package"
  rm -rf "$work/$package" && dpkg-deb -x "$work/debs/$package"_*.deb "$work/$package"
done

kernel=$(ls /boot/vmlinuz-* | sort -V | tail -n 1)
modules=/lib/modules/${kernel#/boot/vmlinuz-}

root=$work/root
rm -rf "$root"
mkdir -p "$root"/{bin,dev,proc,sys,run,var/run,game,fonts,lib64,lib/x86_64-linux-gnu,usr/share/terminfo/l}
cp "$(command -v busybox)" "$root/bin/busybox"
for applet in sh mount cat clear printf setsid cttyhack sleep ls insmod pidof; do ln -s busybox "$root/bin/$applet"; done
cp "$release/vexlan-editor" "$root/bin/"
cp "$work/kbd/bin/setfont" "$work/gpm/usr/sbin/gpm" "$root/bin/"
cp "$modules/kernel/drivers/input/mouse/psmouse.ko" "$root/"
cp /lib/x86_64-linux-gnu/libc.so.6 "$root/lib/x86_64-linux-gnu/"
cp /lib64/ld-linux-x86-64.so.2 "$root/lib64/"
cp /lib/terminfo/l/linux "$root/usr/share/terminfo/l/"
for font in Lat15-Fixed16 Uni2-VGA16; do
  cp "$work/console-setup-linux/usr/share/consolefonts/$font.psf.gz" "$root/fonts/"
done
"$release/tools/vexlan-sample-saves" "$root/game" >/dev/null
install -m 755 tests/console/init "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initrd.gz"

started=$(date +%s)
VEXLAN_CONSOLE_KERNEL=$kernel VEXLAN_CONSOLE_INITRD=$work/initrd.gz \
  VEXLAN_CONSOLE_SCREENS=$work/screens "$tests/tests/console_test"
echo "console-test: $(($(date +%s) - started)) s on $(basename "$kernel")"
