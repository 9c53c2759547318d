/*
 * Wraps a block of text into one AUILabel per line and can split the lines into pages. SetText
 * normalises the break markers. Rebuild splits the text into words, fills lines up to maxWidth,
 * shifts them vertically and sets the block's bounds. Each line copies the font, scale, colour,
 * alignment and anchor when it is created, so these must be set before Rebuild. Update turns the
 * page on a click inside the bounds, and Render draws only the lines of the current page.
 */
#include "framework/auimultilinelabel.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "framework/geometry.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the searched
    // text, as the quote one does, is not matched again.
    for (std::size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Removes a closing double quote or break marker; answers whether there was one.
bool TakeBreak(std::u16string& word) {
    if (word.ends_with(u'"')) {
        word.pop_back();
        return true;
    }
    if (word.ends_with(u"<br>")) {
        word.erase(word.size() - 4);
        return true;
    }
    return false;
}

}  // namespace

// Starts top-aligned, without paging, in black, and as wide as the screen is when the label is
// made.
AUIMultilineLabel::AUIMultilineLabel() {
    text.clear();
    font = defaultFont;
    maxWidth = platform::CurrentGraphics().Width();
    lines.clear();
    alignment = textalign::kRight;
    verticalAlignment = -1;
    scale = 1.0f;
    red = green = blue = 0;
    linesPerPage = -1;
    page = 0;
    finished = false;
}

void AUIMultilineLabel::SetAlignment(int code) {
    alignment = code;
}

void AUIMultilineLabel::SetText(const std::u16string& newText) {
    text = newText;
    ReplaceAll(text, u"\"", u"\" ");
    ReplaceAll(text, u"<br>", u"<br> ");
    ReplaceAll(text, u"<br/>", u"<br> ");
    ReplaceAll(text, u"<br />", u"<br> ");
}

std::shared_ptr<AUILabel> AUIMultilineLabel::CreateLineLabel(const std::u16string& lineText,
                                                             int lineIndex) {
    auto line = std::make_shared<AUILabel>(font);
    line->SetText(lineText);
    line->SetScale(scale);
    line->SetAlignment(alignment);
    line->SetColor(red, green, blue);
    // Every page starts at the anchor.
    const int row = Paging() ? lineIndex % linesPerPage : lineIndex;
    line->SetPosition(anchor.x, anchor.y + static_cast<float>(row * LineHeight()) * scale);
    return line;
}

void AUIMultilineLabel::Rebuild() {
    lines.clear();
    finished = false;
    std::vector<std::u16string> words;
    // Splits at every single blank: two blanks in a row give an empty word, and text with no blank
    // gives one word, so words is never empty.
    for (std::size_t start = 0;;) {
        const std::size_t blank = text.find(u' ', start);
        words.push_back(text.substr(start, blank - start));
        if (blank == std::u16string::npos) {
            break;
        }
        start = blank + 1;
    }
    // The first word is taken as it is, marker and all.
    lines.push_back(CreateLineLabel(words.front(), 0));
    int k = 0;
    for (std::size_t w = 1; w < words.size(); ++w) {
        std::u16string word(platform::TrimBlanks(words[w]));
        const bool lineBreak = TakeBreak(word);
        AUILabel& line = *lines[k];
        const float width =
            line.position->halfWidth * 2 + (font ? font->TextWidth(word) : 0) * scale;
        if (static_cast<float>(maxWidth) <= width) {
            ++k;
            lines.push_back(CreateLineLabel(word, k));
        } else if (line.GetText().empty()) {
            line.SetText(word);
        } else {
            line.SetText(line.GetText() + u" " + word);
        }
        // A marker after the word opens an empty line, which the next word fills.
        if (lineBreak) {
            ++k;
            lines.push_back(CreateLineLabel(u"", k));
        }
    }
    AlignVertically();
    PlaceBounds();
}

int AUIMultilineLabel::PageStart(int index) const {
    return Paging() ? index / linesPerPage * linesPerPage : 0;
}

int AUIMultilineLabel::PageEnd(int index) const {
    const int last = static_cast<int>(lines.size()) - 1;
    return Paging() ? LastOnPage(PageStart(index)) : last;
}

int AUIMultilineLabel::LastOnPage(int first) const {
    // In 64 bits: a page may be given room for nearly every int.
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{first} + linesPerPage - 1,
                                                   static_cast<std::int64_t>(lines.size()) - 1));
}

void AUIMultilineLabel::AlignVertically() {
    if (verticalAlignment == -1) {
        return;
    }
    // Any value other than -1 and 0 shifts by the full height; with 4 lines on a page and a font
    // 20 high, centring moves each line of that page up by 40.
    const float share = verticalAlignment == 0 ? 0.5f : 1.0f;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const int count = PageEnd(i) - PageStart(i) + 1;
        const AVector2d& at = lines[i]->GetAnchor();
        lines[i]->SetPosition(at.x, at.y - static_cast<float>(LineHeight() * count) * share);
    }
}

void AUIMultilineLabel::PlaceBounds() {
    // The bounds are maxWidth wide whatever the lines measure; maxWidth is halved in integer
    // arithmetic before the conversion.
    const float halfWidth = static_cast<float>(maxWidth / 2);
    position->halfWidth = halfWidth;
    position->x = alignment == textalign::kCentre ? anchor.x
                  : alignment == textalign::kLeft ? anchor.x + halfWidth
                                                  : anchor.x - halfWidth;
    const int rows = Paging() ? linesPerPage : static_cast<int>(lines.size());
    position->halfHeight = static_cast<float>(rows * LineHeight() / 2) * scale;
    const float halfLine = static_cast<float>(LineHeight() / 2) * scale;
    switch (verticalAlignment) {
        // For -1 the first row's centre sits at the anchor, so the top of the block is half a line
        // above it.
        case -1: position->y = anchor.y + position->halfHeight - halfLine; break;
        case 0: position->y = anchor.y - halfLine; break;
        case 1: position->y = anchor.y - position->halfHeight - halfLine; break;
        default: break;
    }
}

void AUIMultilineLabel::SetPosition(int x, int y) {
    anchor.x = static_cast<float>(x);
    // The font and scale at the time of the call fix the half-line offset, so set them before
    // calling this.
    anchor.y = static_cast<float>(y) + static_cast<float>(LineHeight()) * scale * 0.5f;
}

void AUIMultilineLabel::OnLastPageClicked() {
    finished = true;
}

void AUIMultilineLabel::Update(int deltaMs, AScene* scene, ALayer* layer) {
    ADrawable::Update(deltaMs, scene, layer);
    if (!Paging()) {
        return;
    }
    const platform::Input& input = platform::CurrentInput();
    if (input.KeyHit(platform::key::kMouseLeft) == 0 ||
        !PointInRectangle(input.MouseX(), input.MouseY(), *position)) {
        return;
    }
    const int count = static_cast<int>(lines.size());
    // Pages round up: 7 lines at 3 per page make 3 pages, and a click on the third reports the
    // last page instead of turning.
    const int pages = count / linesPerPage + (count % linesPerPage != 0 ? 1 : 0);
    if (pages > page + 1) {
        ++page;
        OnPageTurned();
    } else {
        OnLastPageClicked();
    }
}

void AUIMultilineLabel::Render(ACamera* camera) {
    if (!visible) {
        return;
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    // An alpha outside [0, 1) leaves the alpha the scope found.
    if (alpha >= 0 && alpha < 1) {
        graphics.SetAlpha(alpha);
    }
    const int first = Paging() ? page * linesPerPage : 0;
    const int last = Paging() ? LastOnPage(first) : static_cast<int>(lines.size()) - 1;
    for (int i = first; i <= last; ++i) {
        lines[i]->Render(camera);
    }
}
