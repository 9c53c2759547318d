#pragma once

#include <memory>

class Character;
class Scenario;

// A player who knows who the villain is, for whole games that must end a
// given way. Everything goes through the input, tick by tick, as a player's
// keys and clicks would, so that the game records it like any other game.
class Detective {
  public:
    explicit Detective(Scenario& game) : game_(game) {}

    // Clicks play in the menu and runs until the city's game is built;
    // answers whether it was.
    bool Play();
    // Lets the villain strike `murders` times (or a few minutes pass), then
    // scrolls to him, marks him and accuses him; answers whether the game
    // was won.
    bool CatchTheVillain(int murders);
    // Marks somebody in view who is not the villain and accuses that person
    // until no chance is left; answers whether the game was lost.
    bool AccuseInnocents();
    // Runs `ticks` more ticks without touching anything.
    void Wait(int ticks);

  private:
    // Scrolls, one key held, until `person` stands well inside the view;
    // then clicks on the person and answers whether the click marked them.
    bool Mark(const std::shared_ptr<Character>& person);
    // Space, pressed on the next tick and released on the one after.
    void Accuse();
    int Next() const;

    Scenario& game_;
};
