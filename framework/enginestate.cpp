/*
 * Clears the picture cache, then the drag flag, then the fonts.
 */
#include "framework/enginestate.h"

#include "framework/adrawable.h"
#include "framework/afont.h"
#include "framework/aimagelibrary.h"

void ResetEngineState() {
    ResetImageLibrary();
    ADrawable::dragInProgress = false;
    ResetFonts();
}
