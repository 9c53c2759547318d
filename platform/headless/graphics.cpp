/*
 * Records drawing instead of showing it. Pictures come from images registered in memory or from
 * the base reader, and every request is counted. Pages made by CreatePage are numbered and held
 * only weakly. Upload notes which picture went where in each page. Submit turns each batch into a
 * DrawCall, using Page::Find to turn texture coordinates back into a picture name and that
 * picture's own pixels. The readers Calls, Clears and Quads call Deliver before answering.
 */
#include "platform/headless/graphics.h"

#include <algorithm>

namespace platform::headless {

// A page that remembers which picture went where, newest last, so that a
// recorded quad can name the picture it draws from.
class Graphics::Page : public TexturePage {
  public:
    Page(int width, int height, int border, int number)
        : TexturePage(width, height, border), number_(number) {}
    int Number() const { return number_; }

    void Put(const std::string& name, const PixelRect& place) {
        pictures_.push_back({name, place});
    }

    // The picture whose rectangle holds the whole source rectangle (in page
    // pixels), newest first since a freed place may be taken again; null if none.
    const std::pair<std::string, PixelRect>* Find(float left, float top, float right,
                                                  float bottom) const {
        // Texture coordinates scaled by the page size can land a hair outside the placed
        // rectangle; a thousandth of a pixel of slack keeps such a quad matched to its picture.
        constexpr float kSlack = 1e-3f;
        for (auto it = pictures_.rbegin(); it != pictures_.rend(); ++it) {
            const PixelRect& r = it->second;
            if (left >= r.x - kSlack && top >= r.y - kSlack && right <= r.x + r.width + kSlack &&
                bottom <= r.y + r.height + kSlack) {
                return &*it;
            }
        }
        return nullptr;
    }

  private:
    int number_;
    std::vector<std::pair<std::string, PixelRect>> pictures_;
};

float Quad::Left() const {
    // Taking the minimum and maximum over all four corners gives the bounding box even for a
    // rotated or mirrored quad.
    return *std::min_element(x, x + 4);
}
float Quad::Right() const {
    return *std::max_element(x, x + 4);
}
float Quad::Top() const {
    return *std::min_element(y, y + 4);
}
float Quad::Bottom() const {
    return *std::max_element(y, y + 4);
}

void Graphics::AddImage(const std::string& name, int width, int height, bool opaque) {
    // This replaces any image already registered under the name, and the empty pixel vector marks
    // it as size-only.
    memoryImages_[name] = {width, height, opaque, {}};
}

void Graphics::AddImage(const std::string& name, int width, int height,
                        std::vector<std::uint8_t> rgba) {
    // Opacity is worked out from the pixels here rather than given by the caller.
    const bool opaque = AllOpaque(rgba);
    memoryImages_[name] = {width, height, opaque, std::move(rgba)};
}

int Graphics::LoadCount(const std::string& name) const {
    const auto found = loads_.find(name);
    // A name that was never read answers 0 without adding an entry.
    return found == loads_.end() ? 0 : found->second;
}

int Graphics::LivePages() const {
    // A page counts as live only while some owner outside this list still holds it.
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(),
                                          [](const auto& page) { return !page.expired(); }));
}

const std::vector<DrawCall>& Graphics::Calls() {
    Deliver();
    return calls_;
}

const std::vector<ClearCall>& Graphics::Clears() {
    Deliver();
    return clears_;
}

std::vector<Quad> Graphics::Quads() {
    std::vector<Quad> quads;
    // This goes through Calls() so that the same Deliver step runs first, and the quads of every
    // call come back in submission order.
    for (const auto& call : Calls()) {
        quads.insert(quads.end(), call.quads.begin(), call.quads.end());
    }
    return quads;
}

void Graphics::Reset() {
    // Deliver runs before the lists are cleared; otherwise drawing still held back would turn up
    // in the next Calls after the reset.
    Deliver();
    ClearFrame();
    calls_.clear();
    clears_.clear();
    // Dropping expired entries keeps pages_ from growing as pages come and go.
    std::erase_if(pages_, [](const auto& page) { return page.expired(); });
}

std::optional<Picture> Graphics::ReadPicture(std::string_view name, std::string& reason) {
    // Every request is counted, whether it is served from memory, from a file or fails.
    ++loads_[std::string(name)];
    if (const auto found = memoryImages_.find(name); found != memoryImages_.end()) {
        const MemoryImage& image = found->second;
        // A size-only image yields a picture with no pixels.
        return Picture{std::string(name), image.width, image.height, image.opaque, image.rgba};
    }
    return platform::Graphics::ReadPicture(name, reason);
}

std::shared_ptr<TexturePage> Graphics::CreatePage(int width, int height, int border) {
    // The pre-increment numbers pages from 1, leaving 0 for flat colour. Numbers are never reused,
    // even after a page dies.
    auto page = std::make_shared<Page>(width, height, border, ++pagesMade_);
    pages_.push_back(page);
    return page;
}

void Graphics::Upload(TexturePage& page, const PixelRect& place, const Picture& picture) {
    // This relies on every page passed here having been made by CreatePage as a Page.
    static_cast<Page&>(page).Put(picture.name, place);
}

void Graphics::ClearCanvas(float red, float green, float blue) {
    clears_.push_back({red, green, blue});
}

void Graphics::Submit(const Batch& batch) {
    DrawCall call;
    const auto* page = static_cast<const Page*>(batch.texture);
    // A null texture means flat colour: page 0 and a zero page size, so every source coordinate
    // comes out 0 and no picture is looked up.
    call.page = page ? page->Number() : 0;
    call.blend = batch.blend;
    call.scissor = batch.scissor;
    call.opaque = batch.opaque;
    const float pageWidth = page ? static_cast<float>(page->Width()) : 0;
    const float pageHeight = page ? static_cast<float>(page->Height()) : 0;
    std::vector<std::string> pictures;
    for (int q = 0; q < batch.quads; ++q) {
        Quad quad{};
        for (int v = 0; v < 4; ++v) {
            quad.x[v] = batch.positions[(q * 4 + v) * 2];
            quad.y[v] = batch.positions[(q * 4 + v) * 2 + 1];
        }
        // Each quad has 8 texture coordinates, two per corner, and corners 0 and 2 are opposite.
        // Min and max give the source rectangle whichever way it is flipped; for example, on a
        // page 256 wide, u values of 0.5 and 0.25 give 64 to 128.
        const auto* uv = &batch.texCoords[q * 8];
        quad.srcLeft = std::min(uv[0], uv[4]) * pageWidth;
        quad.srcRight = std::max(uv[0], uv[4]) * pageWidth;
        quad.srcTop = std::min(uv[1], uv[5]) * pageHeight;
        quad.srcBottom = std::max(uv[1], uv[5]) * pageHeight;
        const auto* found =
            page ? page->Find(quad.srcLeft, quad.srcTop, quad.srcRight, quad.srcBottom) : nullptr;
        if (found) {
            quad.picture = found->first;
            // Shifting by the picture's place makes the rectangle local to the picture: a picture
            // placed at x 64 turns a source of 64 to 96 into 0 to 32.
            quad.srcLeft -= static_cast<float>(found->second.x);
            quad.srcRight -= static_cast<float>(found->second.x);
            quad.srcTop -= static_cast<float>(found->second.y);
            quad.srcBottom -= static_cast<float>(found->second.y);
            // Each picture is named once, in order of first use, for example "a + b".
            if (std::find(pictures.begin(), pictures.end(), quad.picture) == pictures.end()) {
                call.texture += (pictures.empty() ? "" : " + ") + quad.picture;
                pictures.push_back(quad.picture);
            }
        }
        // There are 16 colour values per quad, four per corner, and only the first corner's RGBA
        // is recorded.
        const auto* rgba = &batch.colors[q * 16];
        quad.red = rgba[0];
        quad.green = rgba[1];
        quad.blue = rgba[2];
        quad.alpha = rgba[3];
        call.quads.push_back(quad);
    }
    calls_.push_back(std::move(call));
}

}  // namespace platform::headless
