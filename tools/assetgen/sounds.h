#pragma once

#include "wav.h"

namespace assetgen {

// The loudness of each piece, as RMS of its loudest 0.4 s: the jingles and effects; the
// music, low enough that a murder's sting (loudest, its peaks rounded off) stands 10 dB out of
// it; and the quiet loop that stays under the end screens.
constexpr double kLoudness = 0.18;
constexpr double kMusicLoudness = 0.115;
constexpr double kStingLoudness = 0.6;
constexpr double kBedLoudness = 0.06;

Audio MakeSuspenseLoop();   // seamless menu and hunting music
Audio MakeTerrorSting();    // a murder has happened
Audio MakeWhistle();        // the police caught the villain
Audio MakeLoserTune();      // the detective is fired
Audio MakeLoseLifeBuzz();   // a wrong accusation
Audio MakeAftermathLoop();  // seamless and quiet, under the end screens

}  // namespace assetgen
