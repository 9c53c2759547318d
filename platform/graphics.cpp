#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/decoders/pictures.h"
#include "platform/files.h"

namespace platform {
namespace {

// Quads per submitted batch before it is flushed regardless of state changes.
constexpr int kMaxBatchQuads = 4096;

// An opaque quad smaller than this (in texels) joins a blended batch rather
// than starting an opaque one: blending it gives the same pixels, and a
// batch of its own would cost more than the blending saves. A person's
// trimmed shirt is below it, a tile above.
constexpr int kOpaqueBatchTexels = 32 * 32;

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

std::uint8_t ColorByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

Matrix RotationMatrix(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // y grows downward, so a counter-clockwise turn on screen maps (1, 0) toward (0, -1).
    return {c, -s, s, c, 0, 0};
}

}  // namespace

std::shared_ptr<Image> Graphics::LoadImage(std::string_view name, int frames, int flags,
                                           std::string& reason) {
    const auto picture = ReadPicture(name, reason);
    if (!picture) {
        return nullptr;
    }
    return std::make_shared<Image>(PlacePicture(*picture), frames, flags);
}

std::optional<Picture> Graphics::ReadPicture(std::string_view name, std::string& reason) {
    const std::string path = AssetPath(name);
    const auto bytes = ReadFile(path, reason, kMaxPictureFileBytes);
    auto pixels = bytes ? DecodeAsset(path, *bytes, reason) : std::nullopt;
    if (!pixels) {
        return std::nullopt;
    }
    // A renderer may take less than the decoder allows; it would then leave
    // the texture empty without a word.
    if (pixels->width > largestTexture_ || pixels->height > largestTexture_) {
        reason = std::to_string(pixels->width) + " x " + std::to_string(pixels->height) +
                 " pixels is larger than this renderer's largest texture, " +
                 std::to_string(largestTexture_) + " x " + std::to_string(largestTexture_);
        return std::nullopt;
    }
    const bool opaque = AllOpaque(pixels->rgba);
    return Picture{std::string(name), pixels->width, pixels->height, opaque,
                   std::move(pixels->rgba)};
}

void Graphics::SetLargestTexture(int side) {
    largestTexture_ = side;
    pageSize_ = std::min(kPageSize, side);
}

std::unique_ptr<Texture> Graphics::PlacePicture(const Picture& picture) {
    std::shared_ptr<TexturePage> page;
    std::optional<PixelRect> place;
    const int bordered = pageSize_ - 2 * kPageBorder;
    if (picture.width <= bordered && picture.height <= bordered) {
        std::erase_if(pages_, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : pages_) {
            page = weak.lock();
            if ((place = page->Reserve(picture.width, picture.height))) {
                break;
            }
        }
        if (!place) {
            page = CreatePage(pageSize_, pageSize_, kPageBorder);
            pages_.push_back(page);
            place = page->Reserve(picture.width, picture.height);
        }
    } else {
        // Too large to share a page: the picture fills one of its own, where
        // clamping at the texture's edge does what the border does.
        page = CreatePage(picture.width, picture.height, 0);
        place = page->Reserve(picture.width, picture.height);
    }
    Upload(*page, *place, picture);
    uploaded_ = true;
    return std::make_unique<Texture>(std::move(page), *place, CoverMask(picture));
}

void Graphics::BeginFrame() {
    state_ = State{};
    saved_.clear();
    frameBatches_ = 0;
    ClearFrame();
}

bool Graphics::EndFrame() {
    Flush();
    lastFrameBatches_ = frameBatches_;
    const bool unchanged =
        keepsLastFrame_ && !invalidated_ && !uploaded_ && delivered_ == 0 && frame_ == shown_;
    if (!unchanged) {
        Deliver();
        FinishCanvas();
        std::swap(frame_, shown_);
        invalidated_ = false;
        uploaded_ = false;
    }
    ClearFrame();
    return !unchanged;
}

void Graphics::ClearFrame() {
    frame_.steps.clear();
    frame_.positions.clear();
    frame_.texCoords.clear();
    frame_.colors.clear();
    batchFirst_ = 0;
    delivered_ = 0;
}

void Graphics::Flush() {
    const int quads = frame_.Quads() - batchFirst_;
    if (quads == 0) {
        return;
    }
    frame_.steps.push_back({batchTexture_, batchBlend_, batchScissor_, batchOpaque_, batchFirst_,
                            quads, false, 0, 0, 0});
    ++frameBatches_;
    batchFirst_ = frame_.Quads();
}

void Graphics::Deliver() {
    Flush();
    for (; delivered_ < frame_.steps.size(); ++delivered_) {
        const Step& step = frame_.steps[delivered_];
        if (step.clear) {
            ClearCanvas(step.red, step.green, step.blue);
            continue;
        }
        const auto first = static_cast<std::size_t>(step.first);
        const auto quads = static_cast<std::size_t>(step.quads);
        Submit({step.texture, step.blend, step.scissor, step.opaque,
                std::span(frame_.positions).subspan(first * 8, quads * 8),
                std::span(frame_.texCoords).subspan(first * 8, quads * 8),
                std::span(frame_.colors).subspan(first * 16, quads * 16), step.quads});
    }
}

void Graphics::Clear(float red, float green, float blue) {
    Flush();
    frame_.steps.push_back({nullptr, 0, {}, false, 0, 0, true, red, green, blue});
}

void Graphics::SetColor(float red, float green, float blue) {
    state_.red = red;
    state_.green = green;
    state_.blue = blue;
}

void Graphics::SetAlpha(float alpha) {
    state_.alpha = alpha;
}

void Graphics::SetBlend(int blend) {
    state_.blend = blend == kBlendAdditive ? kBlendAdditive : kBlendAlpha;
}

void Graphics::SetScissor(float x, float y, float width, float height) {
    // Clip to the canvas so that backends never see a rectangle outside it.
    const float left = std::clamp(x, 0.0f, float(kCanvasWidth));
    const float top = std::clamp(y, 0.0f, float(kCanvasHeight));
    const float right = std::clamp(x + std::max(width, 0.0f), left, float(kCanvasWidth));
    const float bottom = std::clamp(y + std::max(height, 0.0f), top, float(kCanvasHeight));
    state_.scissor = {left, top, right - left, bottom - top};
}

void Graphics::PushState() {
    saved_.push_back(state_);
}

void Graphics::PopState() {
    if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
    }
}

void Graphics::Translate(float x, float y) {
    Transform({1, 0, 0, 1, x, y});
}

void Graphics::Scale(float x, float y) {
    Transform({x, 0, 0, y, 0, 0});
}

void Graphics::Rotate(float degrees) {
    Transform(RotationMatrix(degrees));
}

void Graphics::Transform(const Matrix& local) {
    state_.matrix = state_.matrix.Compose(local);
}

void Graphics::DrawRect(float x, float y, float width, float height) {
    PrepareBatch(nullptr, true, std::numeric_limits<int>::max());
    AddQuad(state_.matrix, x, y, x + width, y + height, 0, 0, 0, 0);
}

void Graphics::DrawOval(float x, float y, float width, float height) {
    const float rx = width / 2;
    const float ry = height / 2;
    const float cx = x + rx;
    const float cy = y + ry;
    // Enough segments that the outline stays smooth at every size the game uses,
    // a multiple of four so that the outline touches all four sides of the box.
    const int segments =
        std::clamp(static_cast<int>((std::abs(rx) + std::abs(ry)) * 0.5f), 12, 96) / 4 * 4;
    PrepareBatch(nullptr, true, std::numeric_limits<int>::max());
    float px = cx + rx;
    float py = cy;
    for (int i = 1; i <= segments; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
        const float nx = cx + rx * std::cos(angle);
        const float ny = cy + ry * std::sin(angle);
        AddTriangle(state_.matrix, cx, cy, px, py, nx, ny);
        px = nx;
        py = ny;
    }
}

void Graphics::DrawImage(const Image& image, float x, float y, int frame) {
    DrawFrameRegion(image, state_.matrix.Compose({1, 0, 0, 1, x, y}),
                    {0, 0, image.Width(), image.Height()}, {image.HandleX(), image.HandleY()},
                    frame, nullptr);
}

void Graphics::DrawImage(const Image& image, float x, float y, Point origin, float rotation,
                         float scaleX, float scaleY, int frame) {
    DrawImageRect(image, x, y, {0, 0, image.Width(), image.Height()}, origin, rotation, scaleX,
                  scaleY, frame);
}

void Graphics::DrawImageRect(const Image& image, float x, float y, const PixelRect& source,
                             Point origin, float rotation, float scaleX, float scaleY, int frame,
                             const Cover* known) {
    Matrix m = state_.matrix.Compose({1, 0, 0, 1, x, y});
    if (rotation != 0) {
        m = m.Compose(RotationMatrix(rotation));
    }
    if (scaleX != 1 || scaleY != 1) {
        m = m.Compose({scaleX, 0, 0, scaleY, 0, 0});
    }
    DrawFrameRegion(image, m, source, origin, frame, known);
}

void Graphics::DrawFrameRegion(const Image& image, const Matrix& m, const PixelRect& source,
                               Point origin, int frame, const Cover* known) {
    const Texture* texture = image.GetTexture();
    if (!texture || source.width <= 0 || source.height <= 0) {
        return;
    }
    frame = std::clamp(frame, 0, image.Frames() - 1);
    const int frameLeft = frame * image.Width();
    // In the picture's pixels. Only what of it shows is drawn: its
    // transparent margins would change no pixel, and its neighbours in the
    // page are not part of it.
    const PixelRect area{frameLeft + source.x, source.y, source.width, source.height};
    Cover cover;
    if (known) {
        cover = {Intersect(area, known->shown), known->opaque};
    } else if (source == PixelRect{0, 0, image.Width(), image.Height()}) {
        cover = image.FrameCover(frame);
    } else {
        cover = texture->Measure(area);
    }
    const PixelRect& shown = cover.shown;
    if (shown.width <= 0 || shown.height <= 0) {
        return;
    }
    const PixelRect& place = texture->Place();
    const float pageWidth = static_cast<float>(texture->Page().Width());
    const float pageHeight = static_cast<float>(texture->Page().Height());
    const float x0 = static_cast<float>(shown.x - area.x) - origin.x;
    const float y0 = static_cast<float>(shown.y - area.y) - origin.y;
    PrepareBatch(&texture->Page(), cover.opaque, shown.width * shown.height);
    AddQuad(m, x0, y0, x0 + static_cast<float>(shown.width), y0 + static_cast<float>(shown.height),
            static_cast<float>(place.x + shown.x) / pageWidth,
            static_cast<float>(place.y + shown.y) / pageHeight,
            static_cast<float>(place.x + shown.x + shown.width) / pageWidth,
            static_cast<float>(place.y + shown.y + shown.height) / pageHeight);
}

void Graphics::PrepareBatch(const TexturePage* page, bool pictureOpaque, int texels) {
    // A change of opacity starts a batch too, so that an opaque background is
    // not blended only because a translucent sprite follows it; a small
    // opaque quad rides along in a blended batch. Additive blending always
    // adds to what is there, even at full alpha.
    bool opaque =
        state_.blend == kBlendAlpha && ColorByte(state_.alpha * 255.0f) == 255 && pictureOpaque;
    const bool sameState =
        page == batchTexture_ && state_.blend == batchBlend_ && state_.scissor == batchScissor_;
    const int batchQuads = frame_.Quads() - batchFirst_;
    if (opaque && sameState && !batchOpaque_ && batchQuads > 0 && texels < kOpaqueBatchTexels) {
        opaque = false;
    }
    if (batchQuads > 0 && (!sameState || opaque != batchOpaque_ || batchQuads >= kMaxBatchQuads)) {
        Flush();
    }
    batchTexture_ = page;
    batchBlend_ = state_.blend;
    batchScissor_ = state_.scissor;
    batchOpaque_ = opaque;
}

std::array<std::uint8_t, 4> Graphics::VertexColor() const {
    return {ColorByte(state_.red), ColorByte(state_.green), ColorByte(state_.blue),
            ColorByte(state_.alpha * 255.0f)};
}

void Graphics::AddVertex(const Matrix& m, float x, float y, float u, float v,
                         const std::array<std::uint8_t, 4>& rgba) {
    frame_.positions.push_back(m.X(x, y));
    frame_.positions.push_back(m.Y(x, y));
    frame_.texCoords.push_back(u);
    frame_.texCoords.push_back(v);
    frame_.colors.insert(frame_.colors.end(), rgba.begin(), rgba.end());
}

void Graphics::AddQuad(const Matrix& m, float x0, float y0, float x1, float y1, float u0, float v0,
                       float u1, float v1) {
    const auto rgba = VertexColor();
    AddVertex(m, x0, y0, u0, v0, rgba);
    AddVertex(m, x1, y0, u1, v0, rgba);
    AddVertex(m, x1, y1, u1, v1, rgba);
    AddVertex(m, x0, y1, u0, v1, rgba);
}

void Graphics::AddTriangle(const Matrix& m, float ax, float ay, float bx, float by, float cx,
                           float cy) {
    // A quad whose last two corners coincide draws as a triangle, so ovals
    // share the quad batches of everything else.
    const auto rgba = VertexColor();
    AddVertex(m, ax, ay, 0, 0, rgba);
    AddVertex(m, bx, by, 0, 0, rgba);
    AddVertex(m, cx, cy, 0, 0, rgba);
    AddVertex(m, cx, cy, 0, 0, rgba);
}

}  // namespace platform
