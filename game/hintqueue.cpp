/*
 * Drives the hint bar as a cycle run by Update. When the three-second timer has run out and no
 * slide is running, a hidden bar shows the next waiting line and a shown bar slides its line out.
 * Add only queues lines. Init must come first, since every other call uses the tween it makes.
 */
#include "game/hintqueue.h"

#include <algorithm>

#include "framework/afont.h"
#include "framework/textalign.h"
#include "platform/device.h"
#include "platform/graphics.h"

namespace {

constexpr int kSlideMs = 300;

const std::shared_ptr<const TweenEquationCall>& Easing() {
    return TweenEquationCubic::Shared().easeInOut;
}

}  // namespace

void HintQueue::Init(float x, float y, float width, float height) {
    area = ARectangle(x, y, width / 2, height / 2);
    slide = std::make_shared<Tween>();
    slide->SetValues(0, 0);
    slide->SetDuration(100);
    slide->SetEquation(Easing());
    waiting.clear();
    // Hidden, with the timer at zero, so the first Update shows the first waiting line.
    hidden = true;
    timer = 0;
    current.clear();
}

void HintQueue::Add(const std::u16string& text, bool urgent) {
    if (urgent) {
        waiting.clear();
        // With the timer at zero, the next Update slides the current line out, and the urgent line
        // follows it.
        timer = 0;
    }
    waiting.push_back(text);
}

void HintQueue::ShowNext() {
    if (waiting.empty()) {
        return;
    }
    slide->StartTween(2 * area.halfHeight, 0, kSlideMs, Easing());
    current = waiting.front();
    waiting.pop_front();
    hidden = false;
    timer = 3000;
}

void HintQueue::Hide() {
    slide->StartTween(0, -2 * area.halfHeight, kSlideMs, Easing());
    hidden = true;
}

void HintQueue::Update(int deltaMs) {
    timer = std::max(timer - deltaMs, 0);
    if (timer == 0 && !slide->IsRunning()) {
        if (hidden) {
            ShowNext();
        } else {
            Hide();
        }
    }
    slide->Update();
}

void HintQueue::Draw() {
    auto& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    const float width = 2 * area.halfWidth;
    const float height = 2 * area.halfHeight;
    graphics.SetScissor(area.x - area.halfWidth, area.y - area.halfHeight, width, height);
    float scale = 1;
    const float textWidth = defaultFont->TextWidth(current);
    if (textWidth > 0) {
        // Text 400 wide in a 200-wide bar draws at half size.
        scale = std::min(scale, width / textWidth);
    }
    const int fontHeight = defaultFont->GetHeight();
    if (fontHeight > 0) {
        scale = std::min(scale, height / static_cast<float>(fontHeight));
    }
    graphics.SetColor(255, 255, 0);
    defaultFont->DrawText(current, area.x - area.halfWidth, area.y + slide->Drawn(),
                          textalign::kLeft, scale, 0);
}
