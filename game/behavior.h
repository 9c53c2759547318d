#pragma once

#include <string>

class Character;

// What decides a person's next steps: the person runs it once per tick while
// alive. The person owns its behaviour; the reference back to the person does
// not own, and the person clears it when it goes.
class Behavior {
  public:
    virtual ~Behavior() = default;

    // Stores the person and returns it.
    virtual Character* Attach(Character* newPerson);
    // One step of behaviour; nothing in the base.
    virtual void Update(int deltaMs);
    // The behaviour's type name: "unknown" here, "sheep", "villain".
    virtual std::u16string Name() const;
    virtual Character* Person() const { return person; }

    Character* person = nullptr;
};
