#!/usr/bin/env bash
# Proves the set-up on a machine nobody prepared: a minimal root of the same Debian release made
# with debootstrap, a clean clone of HEAD copied into it, and inside it only the README's two
# commands. The run command passes once the application has shown its first screen (it runs on
# the offscreen platform and is then stopped); the test command must pass.
#
#   scripts/fresh-root-check.sh            # needs root; re-runs itself with sudo otherwise
#
# FRESH_ROOT_DIR picks the folder of the root (default: a new one under /var/tmp), FRESH_ROOT_KEEP=1
# keeps it afterwards. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL reach the commands.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[[ $(id -u) -eq 0 ]] || exec sudo --preserve-env=FRESH_ROOT_DIR,FRESH_ROOT_KEEP,CMAKE_BUILD_PARALLEL_LEVEL,CTEST_PARALLEL_LEVEL "$0" "$@"

suite=bookworm
mirror=http://deb.debian.org/debian
# Building the Release configuration from nothing comes before the first screen.
start_limit=${FRESH_ROOT_START_SECONDS:-3600}

say() { printf '[%(%H:%M:%S)T] %s\n' -1 "$*"; }

commit=$(git -C "$repo" rev-parse HEAD)
root=${FRESH_ROOT_DIR:-$(mktemp -d /var/tmp/tallyrow-fresh-root.XXXXXX)}
mkdir -p "$root"
# mktemp makes it 0700: inside, that is "/", which the test suite's postgres user must pass through.
chmod 0755 "$root"
mounted=()

# Ends every process whose root is the new root.
stop_inside() {
    local proc
    for proc in /proc/[0-9]*; do
        [[ "$(readlink "$proc/root" 2>/dev/null)" == "$root" ]] && kill "-$1" "${proc#/proc/}" 2>/dev/null
    done
    sleep 2
}

cleanup() {
    local status=$?
    set +e
    # Nothing started inside may outlive the check, or the mounts stay busy.
    stop_inside KILL
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" || umount -l "${mounted[i]}"
    done
    if [[ "${FRESH_ROOT_KEEP:-0}" != 1 ]]; then
        rm -rf --one-file-system "$root"
    else
        say "Root kept in $root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mount_in_root() {
    local target="$root$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

if ! command -v debootstrap >/dev/null 2>&1; then
    say "Installing debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

began=$(date +%s)
say "Making a $suite root in $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 30 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
# The release's own security and update suites, as a new installation has them.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
# Services that packages install stay stopped: nothing in a chroot may keep running past the check.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
# The network this machine reaches the registries through, as a new machine of the same place has
# it: its name servers and the certificate authorities added to the system's (a proxy's own).
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -L /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
mount_in_root /dev/shm -t tmpfs -o mode=1777 tmpfs
mount_in_root /tmp -t tmpfs -o mode=1777 tmpfs

say "Cloning $commit"
git clone --quiet --no-checkout --no-hardlinks "$repo" "$root/root/tallyrow"
git -C "$root/root/tallyrow" checkout --quiet --detach "$commit"

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
        ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL} "$@"
}

say "Run command: scripts/run.sh (offscreen, until the first screen)"
run_log="$root/root/run.log"
in_root bash -c 'cd /root/tallyrow && QT_QPA_PLATFORM=offscreen exec scripts/run.sh' \
    >"$run_log" 2>&1 </dev/null &
run_pid=$!
run_began=$(date +%s)
shown=0
while kill -0 "$run_pid" 2>/dev/null; do
    if grep -q 'App launched' "$run_log"; then
        shown=1
        break
    fi
    (($(date +%s) - run_began < start_limit)) || break
    sleep 2
done
grep -q 'App launched' "$run_log" && shown=1
# The application has no end of its own: stop it (and its session) once it showed its screen.
stop_inside TERM
stop_inside KILL
wait "$run_pid" 2>/dev/null || true
run_seconds=$(($(date +%s) - run_began))
if ((shown)); then
    say "Run command: first screen shown after ${run_seconds}s"
    grep -E '^.*(🚀|✅|⚠️|❌)' "$run_log" | tail -n 12 || true
else
    say "Run command: FAILED (no first screen after ${run_seconds}s)"
    tail -n 60 "$run_log"
    exit 1
fi

say "Test command: scripts/test.sh"
test_began=$(date +%s)
test_status=0
in_root bash -c 'cd /root/tallyrow && exec scripts/test.sh' </dev/null || test_status=$?
test_seconds=$(($(date +%s) - test_began))
total=$(($(date +%s) - began))
if ((test_status == 0)); then
    say "Test command: passed after ${test_seconds}s"
    say "Fresh root check passed in ${total}s (commit $commit)"
else
    say "Test command: FAILED with status $test_status after ${test_seconds}s"
    say "Fresh root check failed in ${total}s (commit $commit)"
fi
exit "$test_status"
