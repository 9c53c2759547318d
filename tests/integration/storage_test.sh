#!/usr/bin/env bash
# A save onto a full disk or a read-only one fails, says why in one line, and
# leaves the old text whole with nothing beside it but the lock of saves. Needs a private mount
# namespace (root); skipped (77) without one.
# Usage: storage_test.sh <storage_probe>
set -uo pipefail
probe=$1

if [[ "${BRACKENFOLD_IN_NAMESPACE:-}" != 1 ]]; then
    if ! unshare --mount --propagation private true 2>/dev/null; then
        echo "no private mount namespace here; skipped"
        exit 77
    fi
    BRACKENFOLD_IN_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

disk=$(mktemp -d)
errors=$(mktemp)
trap 'umount "$disk" 2>/dev/null; rm -rf "$disk" "$errors"' EXIT
mount -t tmpfs -o size=64k tmpfs "$disk" || exit 1
state=$disk/brackenfold.state
old='highscore$$84999||mutedBgMusic$$0||mutedFx$$0'
printf '%s' "$old" >"$state"
big=$(head -c 100000 /dev/zero | tr '\0' 'x')

failures=0
expect_refused() {
    local what=$1 reason=$2 out err
    out=$("$probe" "$state" "highscore\$\$1||$big" 2>"$errors")
    err=$(cat "$errors")
    if [[ "$out" != failed || "$err" != "Cannot save state \"$state\": $reason" ]]; then
        echo "FAIL: $what: '$out', '$err'"
        failures=$((failures + 1))
    fi
    if [[ "$(cat "$state")" != "$old" ]]; then
        echo "FAIL: $what: the old text changed"
        failures=$((failures + 1))
    fi
    # The lock of saves stays beside the state, as it must.
    if [[ "$(ls -A "$disk" | tr '\n' ' ')" != "brackenfold.state brackenfold.state.lock " ]]; then
        echo "FAIL: $what: left $(ls -A "$disk")"
        failures=$((failures + 1))
    fi
}

expect_refused "full disk" "no space left on device"
mount -o remount,ro "$disk" || exit 1
expect_refused "read-only disk" "read-only file system"
exit $((failures > 0))
