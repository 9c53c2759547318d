#include "game/personcycle.h"

#include <algorithm>

#include "framework/acamera.h"
#include "framework/geometry.h"
#include "game/character.h"
#include "game/crowd.h"

namespace {

bool InView(const Character& person, const ACamera& camera) {
    return !person.IsDead() &&
           PointInRectangle(person.position->x, person.position->y, camera.view);
}

// The living people in view, nearest the middle first; the crowd's order on a tie.
std::vector<std::shared_ptr<Character>> ByDistance(const Crowd& crowd, const ACamera& camera) {
    std::vector<std::pair<float, std::shared_ptr<Character>>> found;
    for (const auto& person : crowd.people) {
        if (InView(*person, camera)) {
            const float dx = person->position->x - camera.ViewX();
            const float dy = person->position->y - camera.ViewY();
            found.emplace_back(dx * dx + dy * dy, person);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Character>> people;
    for (auto& [distance, person] : found) {
        people.push_back(std::move(person));
    }
    return people;
}

}  // namespace

std::shared_ptr<Character> PersonCycle::Nearest(const Crowd& crowd, const ACamera& camera) {
    const auto people = ByDistance(crowd, camera);
    return people.empty() ? nullptr : people.front();
}

void PersonCycle::Begin(const Crowd& crowd, const ACamera& camera) {
    order_.clear();
    for (const auto& person : ByDistance(crowd, camera)) {
        order_.push_back(person);
    }
}

std::shared_ptr<Character> PersonCycle::Next(const Crowd& crowd, const ACamera& camera,
                                             const Character* current, int step) {
    const auto count = static_cast<int>(order_.size());
    int at = -1;
    if (current && current == last_) {
        for (int i = 0; i < count; ++i) {
            if (order_[i].lock().get() == current) {
                at = i;
            }
        }
    }
    if (at < 0) {
        Begin(crowd, camera);
    }
    // On along the round to the next still in view; past its end a new round
    // from where the view is now, leaving out the one marked.
    for (int pass = 0; pass < 2; ++pass) {
        const auto size = static_cast<int>(order_.size());
        for (int i = at + step; i >= 0 && i < size; i += step) {
            auto person = order_[i].lock();
            if (person && person.get() != current && InView(*person, camera)) {
                last_ = person.get();
                return person;
            }
        }
        Begin(crowd, camera);
        at = step > 0 ? -1 : static_cast<int>(order_.size());
    }
    // Nobody else in view: the one marked stays, if still there.
    for (const auto& person : order_) {
        if (person.lock().get() == current) {
            last_ = current;
            return person.lock();
        }
    }
    last_ = nullptr;
    return nullptr;
}
