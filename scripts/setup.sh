#!/bin/sh
# Installs the Debian packages of scripts/packages.txt that are missing.
# As root it installs them with apt-get; as any other user it prints the
# exact command to run and fails, so nothing is built half-equipped.
#
# A package counts as installed when dpkg has unpacked and configured it,
# also while its triggers are still to run (another install will run them).
# When another apt or dpkg holds the package database, the install waits
# for it (up to APT_LOCK_SECONDS, ten minutes by default) rather than fail.
set -eu
here=$(dirname "$0")
lock_seconds=${APT_LOCK_SECONDS:-600}
wanted=$(grep -v '^[[:space:]]*#' "$here/packages.txt" | grep -v '^[[:space:]]*$')
missing=""
for pkg in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
        *" installed" | *" triggers-pending" | *" triggers-awaited") ;;
        *) missing="$missing $pkg" ;;
    esac
done
[ -z "$missing" ] && exit 0
command="apt-get install -y --no-install-recommends$missing"
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root: $command" >&2
    exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
wait_lock="-o DPkg::Lock::Timeout=$lock_seconds"
# apt-get update takes the package lists' lock, which the timeout above
# does not cover: while another update holds it, it is tried again.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
waited=0
# shellcheck disable=SC2086
until apt-get update -q $wait_lock 2>"$log"; do
    if ! grep -q 'Could not get lock' "$log" || [ "$waited" -ge "$lock_seconds" ]; then
        cat "$log" >&2
        exit 1
    fi
    sleep 5
    waited=$((waited + 5))
done
cat "$log" >&2
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $wait_lock $missing
