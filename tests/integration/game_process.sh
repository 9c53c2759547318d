# Sourced by the integration scripts that run the real game. Gives a scratch
# folder $work, removed at exit together with the game and any process listed
# in $helpers; `fail`, which shows the game's output (and runs `on_fail` when
# the script defines one); `start_game`, which starts
# the game with its sound going to a wave file and waits for its window;
# `stop_game`, which ends it with SIGTERM and expects a clean exit; and the
# waiting below. Nothing here sleeps for a fixed time: every wait watches for
# what it waits for and gives up at a deadline, so a slow or busy machine
# takes longer but comes to the same result.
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

# ImageMagick 7 (Debian 13) is the magick command; its convert, kept for old
# scripts, prints a stray "list" before what -format asks after -fx.
if command -v magick >/dev/null; then
    convert() { magick "$@"; }
fi

# How long a wait may take before it fails: far beyond what any step needs on
# an idle machine, so that only a real fault runs into it.
patience=60

# wait_until <seconds> <check> [arguments...]: runs the check (a command or a
# function) every tenth of a second until it succeeds; status 1 when the
# seconds run out first, or at once when the program started last ($pid) has
# ended. A check that fails may leave a word on why in $why.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    why=
    until "$@"; do
        if [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null; then
            why="the program ended by itself"
            return 1
        fi
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# eventually <check> [arguments...]: waits for the check as wait_until does,
# and fails the test with the check's last word when it never succeeds.
eventually() {
    wait_until "$patience" "$@" || fail "${why:-$1 never held}"
}

# window_named <title regex>: the first visible window of that title, once it
# shows (printed); fails when none does.
window_named() {
    timeout "$patience" xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# start_game <working directory> <game> [arguments...]: sets $pid and $window.
start_game() {
    local directory=$1
    shift
    (cd "$directory" && exec "$here/with-wave-sound.sh" "$work/sound.wav" "$@") \
        >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(window_named '^Brackenfold$') || fail "no window titled Brackenfold"
}

stop_game() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "exit status $status after SIGTERM"
}

# capture <name>: the game's window as $work/<name>.png.
capture() {
    import -window "$window" "$work/$1.png"
}

# differing <a> <b> <geometry> [fuzz]: how many pixels of a region differ
# between two captures (or any two pictures, given as paths ending in .png).
differing() {
    local a=$1 b=$2
    [[ "$a" == *.png ]] || a="$work/$a.png"
    [[ "$b" == *.png ]] || b="$work/$b.png"
    convert "$a" -crop "$3" +repage "$work/region-a.png"
    convert "$b" -crop "$3" +repage "$work/region-b.png"
    compare -metric AE -fuzz "${4:-0}" "$work/region-a.png" "$work/region-b.png" null: 2>&1 |
        cut -d' ' -f1 || true
}

# likeness <capture> <picture> <geometry>: how far apart a region of a
# capture and of a picture of the game's data are, from 0 (the same) to 1.
likeness() {
    convert "$work/$1.png" -crop "$3" +repage "$work/likeness-seen.png"
    convert "$2" -crop "$3" +repage "$work/likeness-expected.png"
    compare -metric RMSE "$work/likeness-seen.png" "$work/likeness-expected.png" null: 2>&1 |
        sed 's/.*(\(.*\))/\1/' || true
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# shows_menu <data directory>: captures the window as "menu" and succeeds when
# its title area is the menu's background picture, drawn from that data.
shows_menu() {
    capture menu
    local difference
    difference=$(likeness menu "$1/bg.png" 400x200+100+40)
    why="the window does not show the menu (difference $difference)"
    below "$difference" 0.05
}

# shows_city <data directory>: captures the window as "city" and succeeds when
# its view (above the bottom bar) shows neither the menu nor the loading picture.
shows_city() {
    capture city
    local menu loading spread
    menu=$(likeness city "$1/bg.png" 800x430+0+0)
    loading=$(likeness city "$1/loading.jpg" 800x430+0+0)
    # Nor one flat colour, as a window not yet drawn shows.
    spread=$(convert "$work/city.png" -crop 800x430+0+0 +repage -format '%[fx:standard_deviation]' info:)
    why="the window shows no city (difference $menu from the menu, $loading from loading, spread $spread)"
    below 0.1 "$menu" && below 0.1 "$loading" && below 0.02 "$spread"
}

# changes_from <capture> <name> <geometry> <pixels>: captures the window as
# <name> and succeeds when more than that many pixels of the region differ
# from the earlier capture (a colour difference of 10 % or less not counted).
changes_from() {
    capture "$2"
    local changed
    changed=$(differing "$1" "$2" "$3" 10%)
    why="$2: only $changed pixels of $3 changed"
    ((changed > $4))
}

# settled <name> <geometry>: captures the window twice, as <name> last, and
# succeeds when the region is the same in both: nothing there moves any more.
settled() {
    capture "$1-before"
    capture "$1"
    local changed
    changed=$(differing "$1-before" "$1" "$2")
    why="$1: $changed pixels of $2 kept changing"
    ((changed == 0))
}

# sound_lasts <seconds>: the game's sound has reached the wave file for at
# least that long (the writer keeps writing, silence included, while the
# game runs).
sound_lasts() {
    local size rate
    size=$(stat -c %s "$work/sound.wav" 2>/dev/null || echo 0)
    rate=$(od -An -t u4 -j 28 -N 4 "$work/sound.wav" 2>/dev/null | tr -d ' ')
    why="less than $1 seconds of sound were written"
    ((${rate:-0} > 0 && size >= 44 + $1 * rate))
}

# unchanged_for <seconds> <name> <geometry>: captures the window as <name>
# and watches that region stay as it is for that long, failing at the first
# change. What must not happen has no moment to wait for; this is the one
# watch that runs for a given time, and it ends early on a fault.
unchanged_for() {
    capture "$2"
    local until=$((${EPOCHREALTIME/./} + $1 * 1000000)) changed
    while ((${EPOCHREALTIME/./} < until)); do
        capture "$2-now"
        changed=$(differing "$2" "$2-now" "$3")
        ((changed == 0)) || fail "$2: $changed pixels of $3 changed"
    done
}

# gold <capture> <n>: how many gold pixels the life icon number n (0 to 2)
# shows: about 600 when whole, none once broken (it turns grey).
gold() {
    convert "$work/$1.png" -crop "50x48+$(($2 * 50))+5" +repage \
        -fx '(r > 0.6 && b < 0.45 && r - b > 0.3) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}
