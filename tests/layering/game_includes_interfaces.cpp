// Compiled with exactly what the game library sees: the platform's
// interfaces, the framework and the game are all within reach.
#include "framework/aimage.h"
#include "game/gametest.h"
#include "platform/audio.h"
