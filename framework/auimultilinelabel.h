#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/adrawable.h"
#include "framework/afont.h"
#include "framework/auilabel.h"
#include "framework/avector2d.h"

// A block of text wrapped into lines no wider than `maxWidth`, one label per
// line. A word ending in a double quote or a break marker ("<br>", "<br/>"
// or "<br />") ends its line. With paging, a click on the block shows the
// next page of `linesPerPage` lines. Text, alignment and position take effect
// at the next Rebuild.
class AUIMultilineLabel : public ADrawable {
  public:
    AUIMultilineLabel();

    virtual void SetAlignment(int code);
    // Every break spelling becomes "<br>" followed by a blank, so that each
    // marker ends a word.
    virtual void SetText(const std::u16string& newText);
    virtual std::shared_ptr<AUILabel> CreateLineLabel(const std::u16string& lineText,
                                                      int lineIndex);
    virtual void Rebuild();
    // The top-left of the block for left-aligned text.
    virtual void SetPosition(int x, int y);
    virtual void OnPageTurned() {}
    virtual void OnLastPageClicked();

    void Update(int deltaMs, AScene* scene, ALayer* layer) override;
    void Render(ACamera* camera) override;

    std::u16string text;
    std::shared_ptr<AFont> font;
    int maxWidth = 0;
    std::vector<std::shared_ptr<AUILabel>> lines;
    AVector2d anchor;
    int alignment = 0;
    int verticalAlignment = 0;
    float scale = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    // -1 for none. Any value below 1 shows every line at once.
    int linesPerPage = 0;
    int page = 0;
    bool finished = false;

  private:
    bool Paging() const { return linesPerPage > 0; }
    int LineHeight() const { return font ? font->GetHeight() : 0; }
    // The first line of the page that holds line `index`, and the last.
    int PageStart(int index) const;
    int PageEnd(int index) const;
    int LastOnPage(int first) const;
    void AlignVertically();
    void PlaceBounds();
};
