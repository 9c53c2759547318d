# Sourced by the integration scripts that run the real game. Gives a scratch
# folder $work, removed at exit together with the game and any process listed
# in $helpers; `fail`, which shows the game's output (and runs `on_fail` when
# the script defines one); `start_game`, which starts
# the game with its sound going to a wave file and waits for its window; and
# `stop_game`, which ends it with SIGTERM and expects a clean exit.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
# The game keeps its state in the scratch folder, never in the tester's home.
export XDG_STATE_HOME=$work/state
pid=
helpers=()
cleanup() {
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
    for helper in "${helpers[@]}"; do
        kill "$helper" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- stdout"; cat "$work/stdout" || true
    echo "--- stderr"; cat "$work/stderr" || true
    if declare -F on_fail >/dev/null; then
        on_fail
    fi
    exit 1
}

# start_game <working directory> <game> [arguments...]: sets $pid and $window.
start_game() {
    local directory=$1
    shift
    (cd "$directory" && exec "$here/with-wave-sound.sh" "$work/sound.wav" "$@") \
        >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brackenfold$' | head -n 1) ||
        fail "no window titled Brackenfold"
}

stop_game() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "exit status $status after SIGTERM"
}
