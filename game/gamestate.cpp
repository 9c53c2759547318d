/*
 * Resets the engine's state, then the game's audio, then the saved settings.
 */
#include "game/gamestate.h"

#include "framework/enginestate.h"
#include "game/gameaudio.h"
#include "game/savedsettings.h"

void ResetGameState() {
    ResetEngineState();
    ResetGameAudio();
    ResetSavedSettings();
}
