#include "game/gamestate.h"

#include "framework/enginestate.h"

void ResetGameState() {
    ResetEngineState();
}
