#!/usr/bin/env bash
# Checks the Debian package as a planner on a fresh Debian 12 meets it:
#   1. a minimal Debian 12 (bookworm) made with debootstrap (kept in
#      $KESTA_CHECK_BASE for later runs, copied fresh for each check);
#   2. `apt install ./kesta_<version>_amd64.deb` in that root (chroot);
#   3. the program started under Xvfb from the menu entry's Exec line by a
#      new user, first alone (the start dialog shows), then again with a
#      project file as a double-click passes it (%f: the running program
#      opens it), then once more with the file as the first start;
#   4. the desktop's file type and menu caches name the project type.
# Screenshots go to $KESTA_CHECK_OUT (default build/package-check/).
#
#   ./scripts/check-package.sh [PACKAGE.deb]
#
# Needs root (debootstrap, chroot, mounts) and the Debian mirror. Makes the
# package first (cmake --build build --target package) when none is given.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
KESTA_PACKAGES=(debootstrap xvfb xdotool imagemagick)
kesta_install_packages

if [ "$(id -u)" -ne 0 ]; then
    echo "check-package.sh needs root (debootstrap, chroot, mounts)" >&2
    exit 1
fi

DEB=${1:-}
if [ -z "$DEB" ]; then
    kesta_build
    cmake --build "$KESTA_BUILD_DIR" --target package
    DEB=$(ls -t "$KESTA_BUILD_DIR"/kesta_*_*.deb | head -n 1)
fi
DEB=$(readlink -f "$DEB")
BASE=${KESTA_CHECK_BASE:-/var/tmp/kesta-deb12-base}
ROOT=${KESTA_CHECK_ROOT:-/var/tmp/kesta-deb12-check}
OUT=${KESTA_CHECK_OUT:-$KESTA_BUILD_DIR/package-check}
DISPLAY_NUMBER=${KESTA_CHECK_DISPLAY:-77}
MIRROR=${KESTA_CHECK_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$OUT"

if [ ! -x "$BASE/usr/bin/apt" ]; then
    echo "== debootstrap bookworm into $BASE"
    debootstrap --variant=minbase bookworm "$BASE" "$MIRROR"
fi

XVFB_PID=
KESTA_PID=
cleanup() {
    set +e
    [ -n "$KESTA_PID" ] && kill "$KESTA_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    for m in tmp/.X11-unix dev/pts dev sys proc; do
        mountpoint -q "$ROOT/$m" && umount -l "$ROOT/$m"
    done
}
trap cleanup EXIT

echo "== a fresh copy of the base in $ROOT"
rm -rf "$ROOT"
cp -a "$BASE" "$ROOT"
mount -t proc proc "$ROOT/proc"
mount -t sysfs sys "$ROOT/sys"
mount --bind /dev "$ROOT/dev"
mount --bind /dev/pts "$ROOT/dev/pts"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
in_root() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

echo "== apt install ./$(basename "$DEB")"
cp "$DEB" "$ROOT/tmp/"
in_root apt-get update -qq
in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt install -y ./$(basename "$DEB")" \
    > "$OUT/apt-install.log" 2>&1 || { tail -n 30 "$OUT/apt-install.log"; exit 1; }
tail -n 3 "$OUT/apt-install.log"
in_root kesta --version
in_root dpkg-query -W -f='${Depends}\n' kesta

echo "== the desktop knows the project type"
in_root grep -H 'x-kesta-project' /usr/share/mime/globs2 /usr/share/applications/mimeinfo.cache

echo "== a new user starts the program from the menu entry under Xvfb :$DISPLAY_NUMBER"
in_root useradd -m planner 2>/dev/null || true
in_root install -d -o planner -g planner -m 700 /run/user/planner
EXEC=$(in_root sed -n 's/^Exec=//p' /usr/share/applications/kesta.desktop)
echo "Exec line: $EXEC"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x860x24 -nolisten tcp &
XVFB_PID=$!
sleep 2
mkdir -p "$ROOT/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
as_planner() {
    chroot --userspec=planner:planner "$ROOT" /usr/bin/env -i \
        PATH=/usr/bin:/bin HOME=/home/planner USER=planner LANG=C.UTF-8 \
        DISPLAY=":$DISPLAY_NUMBER" XDG_RUNTIME_DIR=/run/user/planner "$@"
}
shot() {
    import -display ":$DISPLAY_NUMBER" -window root "$OUT/$1.png"
    echo "screenshot $OUT/$1.png; windows:"
    DISPLAY=":$DISPLAY_NUMBER" xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | sed 's/^/    /' || true
}
wait_for_window() { # name, seconds
    for _ in $(seq "$2"); do
        DISPLAY=":$DISPLAY_NUMBER" xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 1
    done
    echo "no window named \"$1\" after $2 s" >&2
    return 1
}

# %f stands for the file a double-click passes; from the menu there is none.
as_planner sh -c "exec ${EXEC//%f/}" > "$OUT/kesta-1.log" 2>&1 &
KESTA_PID=$!
wait_for_window 'Vantorix KESTA' 30
sleep 3
shot 1-menu-start

echo "== a project file passed as a double-click would, to the running program"
as_planner kesta-cli new /home/planner/Hall7 --perimeter "0,0 20,0 20,12 0,12" \
    --obstacle "8,4 12,4 12,8 8,8" --station 100,60
as_planner sh -c "exec ${EXEC//%f//home/planner/Hall7/Hall7.KVD}"
echo "second start ended with $?"
wait_for_window 'Hall7' 30
sleep 2
shot 2-handed-over
kill "$KESTA_PID"; wait "$KESTA_PID" 2>/dev/null || true; KESTA_PID=

echo "== the file as the first start"
as_planner sh -c "exec ${EXEC//%f//home/planner/Hall7/Hall7.KVD}" > "$OUT/kesta-3.log" 2>&1 &
KESTA_PID=$!
wait_for_window 'Hall7' 30
sleep 2
shot 3-opened-at-start
echo "Package check passed: $(basename "$DEB") on a fresh Debian 12; screenshots in $OUT"
