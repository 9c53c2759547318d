#pragma once

// Puts the whole process-wide state of the game, the engine's included, back
// to its start-up values: on the way out and between tests.
void ResetGameState();
