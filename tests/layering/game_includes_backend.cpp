// Compiled with exactly what the game library sees; it must not compile,
// because the game reaches the machine only through the platform's interfaces.
#include "platform/desktop/window.h"
