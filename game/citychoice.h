#pragma once

#include <string>

// Where a game is played and by how many: the shipped city and its crowd of
// 52 unless the player chose a map of their own or another crowd.
struct CityChoice {
    static constexpr int kDefaultCrowd = 52;
    static constexpr int kMaxCrowd = 5000;

    // A name in the data directory, or an absolute path.
    std::u16string mapPath = u"crimecity.tmx";
    // People in the city, the villain included.
    int crowd = kDefaultCrowd;
};
