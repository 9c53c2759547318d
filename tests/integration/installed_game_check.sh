#!/usr/bin/env bash
# Starts an installed game from an unrelated, empty working directory under the
# current X display and checks that it shows the menu from its own data, with
# the window class its desktop entry names and an icon of its own, then ends it
# with SIGTERM. Usage: installed_game_check.sh <game executable> <window class>
set -euo pipefail

game=$1
class=$2
source "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"

mkdir "$work/elsewhere"
start_game "$work/elsewhere" "$game"

# The menu's background, read from the installed data, fills the window: the
# title area matches the picture the game ships.
data=$(cd "$(dirname "$game")" && pwd)/../share/brackenfold/data
eventually shows_menu "$data"

wm_class=$(xprop -id "$window" WM_CLASS)
[[ "$wm_class" == *", \"$class\"" ]] || fail "window class is $wm_class, not $class"
# The icons in the order given: 48 x 48 first.
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
[[ "${icon:0:40}" == "_NET_WM_ICON = 48, 48, "* ]] || fail "the window has no 48 x 48 icon: ${icon:0:80}"

stop_game
grep -q "Cannot load" "$work/stderr" && fail "the game missed some of its data"
[[ -z "$(ls -A "$work/elsewhere" | grep -v '^brackenfold.state$')" ]] ||
    fail "the game left files other than its saved state: $(ls -A "$work/elsewhere")"
echo "installed game ok: $game"
