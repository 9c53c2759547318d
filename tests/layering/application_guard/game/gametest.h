// Found before the real header when the game's files are checked: only the
// entry point and the tests may include the application; the game's parts
// reach the game through the interfaces they are given.
#error "a file of game/ other than the application includes game/gametest.h"
