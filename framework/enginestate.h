#pragma once

// Puts the framework's process-wide state (the picture cache, the drag flag)
// back to its start-up values. Called on the way out, while the graphics
// context still exists, and between tests.
void ResetEngineState();
