#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/arectangle.h"

// The detective's notes of one game: every clue heard, with the time of play
// it was said at, in the order heard. Drawn over the city at the top left,
// under the life icons: folded it shows the latest few clues, open as many as
// the view holds; a key folds and opens it.
class CaseNotebook {
  public:
    // Clues shown while the notebook is folded.
    static constexpr int kFoldedLines = 3;

    void Add(int playTimeMs, const std::u16string& clue);
    // "01:12 He has a blue hat", oldest first.
    std::vector<std::u16string> Lines() const;
    void Toggle() { open = !open; }

    // Where the panel is drawn on a screen whose view (above the bottom bar)
    // is `viewHeight` high.
    ARectangle Panel(float viewHeight) const;
    void Draw(float viewHeight) const;

    struct Entry {
        int playTimeMs = 0;
        std::u16string clue;
    };
    std::vector<Entry> entries;
    bool open = false;

  private:
    // How many of the latest clues the panel lists.
    std::size_t ShownClues(float viewHeight) const;
};
