#pragma once

#include <deque>
#include <memory>
#include <string>

#include "framework/arectangle.h"
#include "framework/tween.h"

// The hint bar at the bottom of the screen: one line at a time slides up into
// the bar, stays three seconds, slides out, and the next waiting line follows.
class HintQueue {
  public:
    virtual ~HintQueue() = default;

    // An urgent line drops whatever waits and cuts the line on show short.
    virtual void Add(const std::u16string& text, bool urgent);
    virtual void ShowNext();
    virtual void Hide();
    virtual void Update(int deltaMs);
    // Clipped to the bar; a line too long for it is shrunk, never enlarged.
    virtual void Draw();

    // The bar's centre and size in screen pixels.
    void Init(float x, float y, float width, float height);

    ARectangle area;
    std::shared_ptr<Tween> slide;
    std::deque<std::u16string> waiting;
    bool hidden = false;
    int timer = 0;
    std::u16string current;
};
