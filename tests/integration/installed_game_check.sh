#!/usr/bin/env bash
# Validates an installed game's desktop entry and AppStream metadata (clean
# even to the pedantic, notes for information and the lack of a homepage
# aside), then starts the game as
# the desktop's menu would: from an unrelated
# folder that holds a "data" folder of garbage and the state file older
# versions kept in the working directory, with no terminal to read. It must
# show the menu from its own data, with the window class its desktop entry
# names and an icon of its own; take the old state over into its XDG state
# folder (a private folder and file) once, leaving the old file; say nothing
# on standard output; and play on without saving when there is no home.
# Usage: installed_game_check.sh <game executable> <window class> [its data directory]
set -euo pipefail

game=$1
class=$2
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"

share=$(cd "$(dirname "$game")/../share" && pwd)
data=${3:-$share/brackenfold/data}
desktop-file-validate "$share/applications/$class.desktop" || fail "desktop-file-validate"
status=0
appstreamcli validate --pedantic --no-net "$share/metainfo/$class.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || status=$?
# AppStream 1.0 (Debian 13) warns that there is no homepage: the game has none
# yet, and no address is made up for it. Any other note above information
# fails, and so does a failure that this warning does not explain.
others=$(grep -E '^[EWP]: ' "$work/appstream.log" | grep -v ': url-homepage-missing$' || true)
if [[ -n "$others" ]] ||
    { [[ $status -ne 0 ]] && ! grep -q ': url-homepage-missing$' "$work/appstream.log"; }; then
    fail "appstreamcli validate --pedantic is not clean: $(cat "$work/appstream.log")"
fi

elsewhere=$work/elsewhere
mkdir -p "$elsewhere/data"
for file in twcen.xml bg.png crimecity.tmx suspenso.wav; do
    echo "not the game's $file" >"$elsewhere/data/$file"
done
old='highscore$$4321||mutedBgMusic$$1'
printf '%s' "$old" >"$elsewhere/brackenfold.state"
export XDG_STATE_HOME=$work/state
state=$XDG_STATE_HOME/brackenfold/brackenfold.state

# start <command...>: starts the game from $elsewhere and waits until it shows
# its menu, drawn from the installed data.
start() {
    start_game "$elsewhere" "$@" </dev/null
    eventually shows_menu "$data"
}
expect_stderr() {
    [[ "$(cat "$work/stderr")" == "$1" ]] || fail "standard error is not: $1"
    [[ ! -s "$work/stdout" ]] || fail "the game wrote on standard output"
}
mode() { stat -c %a "$1"; }

start "$game"
wm_class=$(xprop -id "$window" WM_CLASS)
[[ "$wm_class" == *", \"$class\"" ]] || fail "window class is $wm_class, not $class"
# The icons in the order given: 48 x 48 first.
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
[[ "${icon:0:40}" == "_NET_WM_ICON = 48, 48, "* ]] || fail "the window has no 48 x 48 icon: ${icon:0:80}"
stop_game
expect_stderr "The saved state of \"$elsewhere/brackenfold.state\" is kept in \"$state\" from now on; the old file is left as it was"
# The game read the taken-over state where it now lies, and added the setting it lacked.
[[ "$(cat "$state")" == "$old||mutedFx\$\$0" ]] || fail "the state holds '$(cat "$state")'"
[[ $(mode "$state") == 600 && $(mode "$(dirname "$state")") == 700 ]] ||
    fail "the state is $(mode "$state") in a folder $(mode "$(dirname "$state")"), not 600 in 700"
[[ "$(cat "$elsewhere/brackenfold.state")" == "$old" ]] || fail "the old state file changed"
[[ "$(ls -A "$elsewhere")" == $'brackenfold.state\ndata' ]] ||
    fail "the game left files where it was started: $(ls -A "$elsewhere")"

# Taken over once: the old file is not read again.
printf 'highscore$$1' >"$elsewhere/brackenfold.state"
start "$game"
stop_game
expect_stderr ""
[[ "$(cat "$state")" == "$old||mutedFx\$\$0" ]] || fail "a second start changed the state: $(cat "$state")"

# No home: one line, and the game plays on without saving anywhere.
start env -u HOME -u XDG_STATE_HOME "$game"
stop_game
expect_stderr "No home folder to keep the saved state in (neither XDG_STATE_HOME nor HOME names one); the game plays on without saving"
[[ "$(ls -A "$elsewhere")" == $'brackenfold.state\ndata' ]] ||
    fail "without a home the game saved in the working directory: $(ls -A "$elsewhere")"
echo "installed game ok: $game"
