// Compiled with the game library's include directories behind a stand-in
// for the application's header that refuses to be included: it must fail,
// which shows the stand-in catches any game file that reaches up to the
// application.
#include "game/gametest.h"
