#pragma once

#include <string>
#include <string_view>

class Investigation;

// How a game stands when it ends, on one line of words:
//
//   scene=menu outcome=won victims=1 lives=3 score=108874 villain=459,-667 tick=1834 check=...
//
// the scene it ended in (menu, or city when the program stopped during it),
// playing, won or lost, the victims, the chances left, the score, where the
// villain stands (pixels of the city), the tick of the game it ended on, and
// a fingerprint of everybody's place, direction, life and speech, the hint
// bar and the time played, so that two games that differ anywhere tell apart.
std::string FinalStateLine(const Investigation& game, std::string_view scene, int tick);
