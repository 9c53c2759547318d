#!/usr/bin/env bash
# Tries the README's two commands as a new player would, on a fresh minimal
# Debian: makes a chroot with `debootstrap --variant=minbase` from the mirror
# this machine's apt sources name, clones this repository (at its current
# commit) into it, and runs there
#   bash scripts/run.sh    - the game shows in an Xvfb of its own; once it
#                            shows its menu it is stopped, the picture kept
#   bash scripts/test.sh   - every stage
# as root, or with --user as a user who may use sudo. Says how each command
# went and how long it took, then unmounts what it mounted and removes the
# chroot (--keep leaves it). Takes an hour or more; not part of .ci/run.
# Usage (as root): tools/fresh-debian.sh [--user] [--keep] 12|13 [output folder]
#   JOBS=N   parallel jobs for the chroot's builds and tests (2 by default)
# The output folder (/var/tmp/brackenfold-fresh-<release> by default) gets
# run.log, test.log, menu.png and summary.txt.
set -euo pipefail

as_user=false
keep=false
while [[ "${1:-}" == --* ]]; do
    case "$1" in
        --user) as_user=true ;;
        --keep) keep=true ;;
        *) echo "fresh-debian.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
case "${1:-}" in
    12) suite=bookworm ;;
    13) suite=trixie ;;
    *) echo "usage: fresh-debian.sh [--user] [--keep] 12|13 [output folder]" >&2; exit 2 ;;
esac
release=$1
out=${2:-/var/tmp/brackenfold-fresh-$release}
jobs=${JOBS:-2}
[[ $(id -u) -eq 0 ]] || { echo "fresh-debian.sh: debootstrap and chroot need root" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
commit=$(git -C "$root" rev-parse HEAD)
"$root/scripts/deps.sh" fresh

# The Debian archive and its security archive as this machine's apt sources
# name them (one-line .list files or deb822 .sources files).
sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] && sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) \([^ ]*\) .*/\2 \3/p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] && awk '
            /^URIs:/ { uris = $0; sub(/^URIs: */, "", uris) }
            /^Suites:/ { suites = $0; sub(/^Suites: */, "", suites) }
            /^$/ { emit() } END { emit() }
            function emit(  u, s, i, j, nu, ns) {
                nu = split(uris, u, " "); ns = split(suites, s, " ")
                for (i = 1; i <= nu; ++i) for (j = 1; j <= ns; ++j) print u[i], s[j]
                uris = ""; suites = ""
            }' "$file"
    done
}
host_suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(sources | awk -v s="$host_suite" '$2 == s { print $1; exit }')
security=$(sources | awk -v s="$host_suite-security" '$2 == s { print $1; exit }')
[[ -n "$mirror" ]] || { echo "fresh-debian.sh: no Debian mirror for $host_suite in the apt sources" >&2; exit 1; }

mkdir -p "$out"
target=$out/chroot
log() { echo "$*" | tee -a "$out/summary.txt"; }
: >"$out/summary.txt"
mounted=()
xvfb=
teardown() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" 2>/dev/null || true
    done
    if ! $keep && ! findmnt -rn -o TARGET | grep -q "^$target/"; then
        rm -rf "$target"
    fi
}
trap teardown EXIT
# Never remove a folder that still has this machine's /dev or /proc mounted in it.
if findmnt -rn -o TARGET | grep -q "^$target/"; then
    echo "fresh-debian.sh: something is still mounted in $target; unmount it first" >&2
    exit 1
fi

log "Debian $release ($suite) from $mirror${security:+, security from $security}; commit $commit"
rm -rf "$target"
start=$SECONDS
include=()
$as_user && include=(--include=sudo)
debootstrap --variant=minbase "${include[@]}" "$suite" "$target" "$mirror" >"$out/debootstrap.log" 2>&1 ||
    { tail -n 20 "$out/debootstrap.log"; log "debootstrap failed"; exit 1; }
log "debootstrap: $((SECONDS - start)) s"
{
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    [[ -z "$security" ]] || echo "deb $security $suite-security main"
} >"$target/etc/apt/sources.list"
cp /etc/resolv.conf /etc/hosts "$target/etc/"
# A machine whose network needs certificate authorities of its own for npm
# names them in NODE_EXTRA_CA_CERTS; the chroot gets the same.
extra_ca=
if [[ -n "${NODE_EXTRA_CA_CERTS:-}" && -f "$NODE_EXTRA_CA_CERTS" ]]; then
    extra_ca=/etc/ssl/this-machine-ca.crt
    install -D -m 0644 "$NODE_EXTRA_CA_CERTS" "$target$extra_ca"
fi
for place in proc sys dev; do
    mount --rbind "/$place" "$target/$place"
    mount --make-rslave "$target/$place"
    mounted+=("$target/$place")
done

home=/root
runner=()
if $as_user; then
    chroot "$target" useradd --create-home --shell /bin/bash --groups sudo player
    echo 'player ALL=(ALL) NOPASSWD: ALL' >"$target/etc/sudoers.d/player"
    home=/home/player
    runner=(runuser -u player --)
fi
git clone --quiet --no-hardlinks --no-checkout "$root" "$target$home/brackenfold"
git -C "$target$home/brackenfold" checkout --quiet "$commit"
chroot "$target" chown -R "$($as_user && echo player || echo root):" "$home/brackenfold"

# in_chroot <command...>: becomes the command, run in the clone in a clean
# environment as a login would give it; nproc (and so the scripts' -j)
# answers $jobs.
in_chroot() {
    local environment=(HOME="$home" LANG=C.UTF-8 TERM=dumb OMP_NUM_THREADS="$jobs"
                       PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
    [[ -z "${DISPLAY:-}" ]] || environment+=(DISPLAY="$DISPLAY")
    [[ -z "$extra_ca" ]] || environment+=(NODE_EXTRA_CA_CERTS="$extra_ca")
    exec chroot "$target" "${runner[@]}" env -i "${environment[@]}" \
        bash -c 'cd ~/brackenfold && exec "$@"' bash "$@"
}

# The first command, with the game drawing into this machine's own Xvfb,
# which the chroot reaches through the shared abstract socket.
source "$root/tests/integration/game_process.sh"
trap 'cleanup; teardown' EXIT
fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r -t 30 display <"$fifo"
export DISPLAY=":$display"
has_window() { window=$(xdotool search --onlyvisible --name '^Brackenfold$' 2>/dev/null | head -n 1); [[ -n "$window" ]]; }
start=$SECONDS
(in_chroot bash scripts/run.sh) >"$work/stdout" 2>"$work/stderr" &
pid=$!
result="failed"
if wait_until 3600 has_window && wait_until 120 shows_menu "$root/data"; then
    cp "$work/menu.png" "$out/menu.png"
    result="reached the menu"
fi
run_time=$((SECONDS - start))
[[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
cat "$work/stdout" "$work/stderr" >"$out/run.log"
log "bash scripts/run.sh: $result after $run_time s$([[ $result == failed ]] && echo " (${why:-no window})")"
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
xvfb=
unset DISPLAY

start=$SECONDS
status=0
(in_chroot bash scripts/test.sh) >"$out/test.log" 2>&1 || status=$?
log "bash scripts/test.sh: $([[ $status -eq 0 ]] && echo passed || echo "failed (status $status)") after $((SECONDS - start)) s"
grep -E '^== .* took [0-9]+ s$' "$out/test.log" | sed 's/^== /  /' | tee -a "$out/summary.txt"
[[ $status -eq 0 ]] || log "  stopped in the stage: $(grep -E '^== ' "$out/test.log" | tail -n 1 | cut -c4-)"
[[ $status -eq 0 && "$result" != failed ]]
