#include "game/crowd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "framework/acamera.h"
#include "framework/alayer.h"
#include "framework/geometry.h"
#include "game/bubblelayout.h"
#include "game/caselistener.h"
#include "game/character.h"
#include "game/sheep.h"
#include "platform/random.h"

namespace {

// "body1.png" and the like: a prefix, a number below 10 and the extension.
std::u16string SheetName(const std::u16string& prefix, int number) {
    return prefix + static_cast<char16_t>(u'0' + number) + u".png";
}

bool IsCandidate(const Character& person, const Character* stalker, float minDistance) {
    if (&person == stalker || person.IsDead()) {
        return false;
    }
    if (!stalker) {
        return true;
    }
    const float distance = std::abs(person.position->x - stalker->position->x) +
                           std::abs(person.position->y - stalker->position->y);
    return distance >= minDistance;
}

// People by the y of their feet, in front of everything else of the layer
// (the ground's marks), which keeps its order.
float DrawingDepth(const ADrawable& drawable) {
    const auto* person = dynamic_cast<const Character*>(&drawable);
    return person ? person->position->Bottom() : -std::numeric_limits<float>::infinity();
}

}  // namespace

void Crowd::Init(std::shared_ptr<ALayer> objectsLayer, CaseListener* game) {
    people.clear();
    layer = std::move(objectsLayer);
    if (layer) {
        layer->depth = DrawingDepth;
    }
    listener = game;
}

std::shared_ptr<Character> Crowd::CreatePerson() {
    auto person = std::make_shared<Character>();
    const int body = platform::RandomBelow(900);
    person->Setup(SheetName(u"body", body < 300 ? 1 : body < 600 ? 2 : 3), 40, 60, nullptr);
    person->SetHat(SheetName(u"hat", platform::RandomBelow(1000) < 500 ? 1 : 2), 40, 60, 0, 0);
    person->SetShirt(SheetName(u"shirt", platform::RandomBelow(1000) < 500 ? 1 : 2), 40, 60, 0, 0);
    person->SetPants(SheetName(u"pants", platform::RandomBelow(1000) < 500 ? 1 : 2), 40, 60, 0, 0);
    return person;
}

std::shared_ptr<Character> Crowd::AddPerson(const std::vector<AVector2d>& spawnPoints,
                                            std::shared_ptr<Character> person) {
    if (spawnPoints.empty()) {
        return nullptr;
    }
    // The last point is never drawn (except from a list of one).
    const AVector2d& spawn =
        spawnPoints[platform::RandomBelow(static_cast<int>(spawnPoints.size()) - 1)];
    if (!person) {
        person = CreatePerson();
        person->SetBehavior(std::make_shared<Sheep>());
    }
    person->position->x = spawn.x;
    person->position->y = spawn.y;
    people.push_back(person);
    if (layer) {
        layer->drawables.push_back(person);
        layer->AddCollider(person->collisionBox);
    }
    return person;
}

void Crowd::Update(int deltaMs) {
    for (const auto& person : people) {
        person->UpdateBehavior(deltaMs);
    }
}

std::shared_ptr<Character> Crowd::PersonAt(const AObject2d& point) const {
    return PersonNear(point, 0);
}

std::shared_ptr<Character> Crowd::PersonNear(const AObject2d& point, float reach) const {
    std::shared_ptr<Character> nearest;
    float nearestDistance = 0;
    for (const auto& person : people) {
        const ARectangle& box = *person->position;
        const float dx = std::max(std::abs(point.x - box.x) - box.halfWidth, 0.0f);
        const float dy = std::max(std::abs(point.y - box.y) - box.halfHeight, 0.0f);
        const float distance = std::hypot(dx, dy);
        if (distance > reach) {
            continue;
        }
        // Of equal distance (all inside: 0), the one with the lower feet is
        // drawn later, so on top, and of equal feet the later added.
        if (!nearest || distance < nearestDistance ||
            (distance == nearestDistance && DrawingDepth(*person) >= DrawingDepth(*nearest))) {
            nearest = person;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void Crowd::DrawOverlays(ACamera* camera, float keepOut, const std::vector<ARectangle>& avoid) {
    std::vector<Character*> speakers;
    std::vector<ARectangle> cards;
    for (const auto& person : people) {
        person->DrawOverlay(camera);
        if (person->ShowsBubble(camera)) {
            speakers.push_back(person.get());
        } else if (person->IsDead() && person->ShowsOverlay(camera)) {
            cards.push_back(person->CardRect(*camera));
        }
    }
    if (!camera) {
        return;
    }
    ARectangle area;
    area.InitFromCorner(camera->viewportOrigin.x, camera->viewportOrigin.y + keepOut,
                        camera->ViewWidth(), camera->ViewHeight() - keepOut);
    BubbleLayout layout(area);
    for (const auto& rects : {avoid, cards}) {
        for (const ARectangle& rect : rects) {
            layout.Avoid(rect);
        }
    }
    for (const Character* speaker : speakers) {
        layout.Avoid(*speaker->GetScreenRect());
    }
    // Clues and replies are placed first, so that remarks make way for them;
    // a remark with no room left is not shown this frame.
    std::stable_partition(speakers.begin(), speakers.end(), [](const Character* speaker) {
        return speaker->SaysSomethingThatMatters();
    });
    for (const Character* speaker : speakers) {
        const std::optional<ARectangle> place =
            speaker->SaysSomethingThatMatters()
                ? std::optional<ARectangle>(layout.Place(speaker->BubbleRect()))
                : layout.PlaceIfFree(speaker->BubbleRect());
        if (place) {
            speaker->DrawBubble(place->x, place->y);
        }
    }
}

void Crowd::NoteOverlays(const ACamera* camera) {
    for (const auto& person : people) {
        person->NoteOverlay(camera);
    }
}

std::shared_ptr<Character> Crowd::FindVictim(const Character* stalker, int minDistance) const {
    // Counted first and then walked again, so the villain's search every
    // tick allocates nothing however large the crowd.
    const auto distance = static_cast<float>(minDistance);
    int candidates = 0;
    for (const auto& person : people) {
        candidates += IsCandidate(*person, stalker, distance) ? 1 : 0;
    }
    if (candidates == 0) {
        return nullptr;
    }
    // The last candidate is never drawn unless it is the only one.
    int index = platform::RandomBelow(candidates - 1);
    for (const auto& person : people) {
        if (IsCandidate(*person, stalker, distance) && index-- == 0) {
            return person;
        }
    }
    return nullptr;
}

void Crowd::ReportMurder(float x, float y) {
    const auto reports = static_cast<std::size_t>(
        platform::Random(static_cast<float>(fewestReports), static_cast<float>(mostReports + 1)));
    if (listener) {
        listener->AnnounceMurder(x, y);
    }
    // The dead and the villain tell nothing; the nearest saw best.
    std::vector<Character*> witnesses;
    for (const auto& person : people) {
        if (person->Witness(x, y, 300, 4000) && !person->IsDead() &&
            person->BehaviorName() != u"villain") {
            witnesses.push_back(person.get());
        }
    }
    const auto nearer = [x, y](const Character* a, const Character* b) {
        return Distance(a->position->x, a->position->y, x, y) <
               Distance(b->position->x, b->position->y, x, y);
    };
    std::stable_sort(witnesses.begin(), witnesses.end(), nearer);
    witnesses.resize(std::min(witnesses.size(), reports));
    Character* villain = listener ? listener->VillainPerson().get() : nullptr;
    if (!villain) {
        return;
    }
    for (Character* witness : witnesses) {
        const std::u16string clue = u"He has " + villain->Describe();
        // They gather below the body: its card stands above it and would hide them.
        witness->Report(x, y + Character::kReportDistance, clue, kReportTime);
        listener->ReportClue(*witness, clue);
    }
}
