#pragma once

#include <memory>
#include <vector>

class ACamera;
class Character;
class Crowd;

// Marking without a pointer: the living people in view, one after another,
// nearest the middle of the view first. The order is taken when a round
// begins and kept while it goes on, since the view follows each person
// marked and would otherwise put the last one first again.
class PersonCycle {
  public:
    // The living person of `crowd` nearest the middle of the view; null when
    // nobody is in view.
    static std::shared_ptr<Character> Nearest(const Crowd& crowd, const ACamera& camera);
    // Who to mark after `current`: `step` 1 for the next, -1 for the one
    // before. A round goes on while `current` is the one it marked last;
    // otherwise, or past its end, a new one begins. Null when nobody is in view.
    std::shared_ptr<Character> Next(const Crowd& crowd, const ACamera& camera,
                                    const Character* current, int step);

  private:
    void Begin(const Crowd& crowd, const ACamera& camera);

    std::vector<std::weak_ptr<Character>> order_;
    const Character* last_ = nullptr;
};
