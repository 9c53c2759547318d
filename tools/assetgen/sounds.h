#pragma once

#include "wav.h"

namespace assetgen {

// The loudness every piece is scaled to, as RMS of its loudest 0.4 s.
constexpr double kLoudness = 0.18;

Audio MakeSuspenseLoop();  // seamless menu and hunting music
Audio MakeTerrorSting();   // a murder has happened
Audio MakeWhistle();       // the police caught the villain
Audio MakeLoserTune();     // the detective is fired
Audio MakeLoseLifeBuzz();  // a wrong accusation

}  // namespace assetgen
