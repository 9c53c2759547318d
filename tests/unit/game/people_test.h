#pragma once

#include <memory>
#include <string>

#include "game/character.h"
#include "gamestate_test.h"

// People on the headless backend, their sheets made in memory: 120 x 240
// pictures of 3 x 4 cells of 40 x 60, as the game's people use.
class PeopleTest : public GameStateTest {
  protected:
    PeopleTest() {
        for (const char* sheet : {"body1.png", "body2.png", "body3.png", "hat1.png", "hat2.png",
                                  "shirt1.png", "pants1.png"}) {
            device.graphics.AddImage(sheet, 120, 240);
        }
        device.graphics.AddImage("textbox.png", 160, 64);
        device.graphics.AddImage("victimcard.png", 60, 80);
    }

    std::shared_ptr<Character> MakePerson(const std::u16string& body = u"body1.png") {
        auto person = std::make_shared<Character>();
        person->Setup(body, 40, 60, nullptr);
        return person;
    }
};
