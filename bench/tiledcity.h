#pragma once

#include <filesystem>

// Larger cities for the benchmarks, made from the shipped one (its tile set
// and its four layers) and written with a copy of its tile set picture into
// a directory of their own under the temporary directory.
struct TiledCity {
    // `across` x `down` copies of the whole city side by side: its area
    // times their number, each copy walled in as the city is.
    static std::filesystem::path Copies(const std::filesystem::path& dataDirectory, int across,
                                        int down);
    // The city's streets repeated `across` x `down` times inside one wall, so
    // that people can walk between all of them: the city's free cells times
    // their number, joined.
    static std::filesystem::path Joined(const std::filesystem::path& dataDirectory, int across,
                                        int down);
};
