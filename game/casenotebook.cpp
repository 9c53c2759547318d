/*
 * Keeps each clue with its play time and draws the clues as a translucent panel at the top left.
 * Add appends, and Lines formats every entry with ClockText. ShownClues decides how many of the
 * latest entries fit, folded or open. Panel sizes the rectangle from that count, and Draw paints
 * the background, the title, a placeholder when the list is empty, and the latest lines, shrinking
 * any line too wide for the panel.
 */
#include "game/casenotebook.h"

#include <algorithm>
#include <cmath>

#include "framework/afont.h"
#include "framework/textalign.h"
#include "game/headsup.h"
#include "platform/device.h"
#include "platform/graphics.h"

namespace {

// Below the life icons, clear of the clock and the victims count.
constexpr float kLeft = 5;
constexpr float kTop = 58;
constexpr float kWidth = 250;
constexpr float kTextScale = 0.8f;
constexpr float kPadding = 6;
constexpr char16_t kTitle[] = u"CASE NOTES  (N: open/close)";
constexpr char16_t kNothingYet[] = u"No clue heard yet";

// Zero without a font. ShownClues then opens to a single line, and Draw returns before using it.
float LineHeight() {
    return defaultFont ? static_cast<float>(defaultFont->GetHeight()) * kTextScale : 0;
}

}  // namespace

void CaseNotebook::Add(int playTimeMs, const std::u16string& clue) {
    entries.push_back({playTimeMs, clue});
}

std::vector<std::u16string> CaseNotebook::Lines() const {
    std::vector<std::u16string> lines;
    for (const Entry& entry : entries) {
        lines.push_back(ClockText(entry.playTimeMs) + u" " + entry.clue);
    }
    return lines;
}

std::size_t CaseNotebook::ShownClues(float viewHeight) const {
    const float lineHeight = LineHeight();
    // The open notebook reaches down to the bottom of the view, title included.
    const float room = lineHeight > 0 ? (viewHeight - kTop - 2 * kPadding) / lineHeight - 1 : 0;
    // An open panel lists at least one clue even when the room works out below one.
    const std::size_t most = open ? static_cast<std::size_t>(std::max(room, 1.0f)) : kFoldedLines;
    // Never more than exist, so Draw's start index cannot go below zero.
    return std::min(entries.size(), most);
}

ARectangle CaseNotebook::Panel(float viewHeight) const {
    // A title, and a line saying there is nothing yet when there is not.
    const auto lines = static_cast<float>(1 + std::max<std::size_t>(ShownClues(viewHeight), 1));
    ARectangle panel;
    panel.InitFromCorner(kLeft, kTop, kWidth, lines * LineHeight() + 2 * kPadding);
    return panel;
}

void CaseNotebook::Draw(float viewHeight) const {
    if (!defaultFont) {
        return;
    }
    auto& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    const ARectangle panel = Panel(viewHeight);
    graphics.SetAlpha(0.7f);
    graphics.SetColor(0, 0, 0);
    graphics.DrawRect(panel.Left(), panel.Top(), 2 * panel.halfWidth, 2 * panel.halfHeight);
    graphics.SetAlpha(1);
    const float lineHeight = LineHeight();
    const float textLeft = panel.Left() + kPadding;
    // 250 - 2 * 6 = 238 pixels of text.
    const float textWidth = 2 * panel.halfWidth - 2 * kPadding;
    // y starts half a line below the padded top and moves down one line height with each write.
    float y = panel.Top() + kPadding + lineHeight / 2;
    const auto write = [&](const std::u16string& text) {
        const float width = defaultFont->TextWidth(text) * kTextScale;
        // Only a line wider than the panel is shrunk. For example, 300 pixels at 0.8 gives a scale
        // of 0.8 * 238 / 300, which is about 0.63.
        const float scale = width > textWidth ? kTextScale * textWidth / width : kTextScale;
        defaultFont->DrawText(text, textLeft, y, textalign::kLeft, scale, 0);
        y += lineHeight;
    };
    graphics.SetColor(255, 255, 255);
    write(kTitle);
    graphics.SetColor(255, 255, 0);
    const std::vector<std::u16string> lines = Lines();
    if (lines.empty()) {
        graphics.SetColor(190, 190, 190);
        write(kNothingYet);
    }
    // The latest clues.
    for (std::size_t i = lines.size() - ShownClues(viewHeight); i < lines.size(); ++i) {
        write(lines[i]);
    }
}
