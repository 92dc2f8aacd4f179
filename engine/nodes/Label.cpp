// Text labels: measured at once when their text changes, rendered into a texture when drawn.
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <vector>

#include "engine/files/DamagedFiles.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr float kMaxChannel = 255.0f;
// Scales this close to 1 draw the picture made at the font size.
constexpr float kSameScale = 1.0f / 256;
// The longest side of a text picture made larger: every WebGL device takes textures this large.
constexpr float kLargestTexturePx = 4096.0f;

// The function-local static is built on first use, so the path can be set or read at any point of
// start-up.
std::string& systemFontFile() {
    static std::string file;
    return file;
}

// The full path of a font file, looked up once per file for the search paths in use: labels change their
// text far more often than the assets move.
const std::string& fontPathFor(const std::string& fontFile) {
    static std::vector<std::string> searchPaths;
    static std::map<std::string, std::string> paths;
    FileUtils* files = FileUtils::getInstance();
    if (files->getSearchPaths() != searchPaths) {
        searchPaths = files->getSearchPaths();
        paths.clear();
    }
    auto found = paths.find(fontFile);
    if (found == paths.end()) {
        found = paths.emplace(fontFile, files->fullPathForFilename(fontFile)).first;
        if (found->second.empty()) DamagedFiles::reportMissing(fontFile);
    }
    return found->second;
}

}  // namespace

Label::Label() { setAnchorPoint(Point2D::ANCHOR_MIDDLE); }

Label::~Label() {
    if (texture_ != nullptr) texture_->release();
}

// Fills in all the fields before the single updateText() call, so the text is measured once with
// its final settings.
Label* Label::createConfigured(const std::string& text, const std::string& fontFile, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new (std::nothrow) Label();
    if (label == nullptr || !label->init()) return finishCreate(label, false);
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->updateText();
    return finishCreate(label, true);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createConfigured(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

// The unnamed font name is ignored. The label copies the system font path as it is now, so a later
// setSystemFontFile() affects only labels created after it.
Label* Label::createWithSystemFont(const std::string& text, const std::string&, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return createConfigured(text, systemFontFile(), fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::create() {
    return createConfigured("", systemFontFile(), 12.0f, Size::ZERO, TextHAlignment::LEFT,
                            TextVAlignment::TOP);
}

bool Label::init() { return Node::init(); }

void Label::setSystemFontFile(const std::string& fontFile) { systemFontFile() = fontFile; }

const std::string& Label::getSystemFontFile() { return systemFontFile(); }

// Setting the same text again returns early, which makes it cheap to call every frame with an
// unchanged value.
void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateText();
}

void Label::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    updateText();
}

void Label::setDimensions(float width, float height) {
    if (width == dimensions_.width && height == dimensions_.height) return;
    dimensions_ = Size(width, height);
    updateText();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }

// Nothing is measured again here, because the content size does not depend on alignment.
void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Vertical alignment only moves the picture; horizontal alignment shapes the lines inside it.
    if (hAlignment != hAlignment_) textureStale_ = true;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    updateText();
}

// The colour is multiplied in by draw(), so the texture stays valid.
void Label::setTextColor(const Color4B& color) { textColor_ = color; }

float Label::wrapWidth() const {
    // A fixed box wraps at its width; otherwise the maximum line width does, when one is set.
    if (dimensions_.width > 0.0f) return dimensions_.width;
    return maxLineWidth_ > 0.0f ? maxLineWidth_ : 0.0f;
}

// Without a rasterizer, text or font path the measured size stays zero, and the label falls back
// to its fixed dimensions.
void Label::updateText() {
    TextRasterizer* rasterizer = TextRasterizer::current();
    textSize_ = Size::ZERO;
    if (rasterizer != nullptr && !text_.empty()) {
        const std::string& fontPath = fontPathFor(fontFile_);
        if (!fontPath.empty()) textSize_ = rasterizer->measure(text_, fontPath, fontSize_, wrapWidth());
    }
    textureStale_ = true;
    // Each axis is chosen separately: dimensions of 200 by 0 with text measuring 150 by 40 give a
    // content size of 200 by 40.
    setContentSize(Size(dimensions_.width > 0.0f ? dimensions_.width : textSize_.width,
                        dimensions_.height > 0.0f ? dimensions_.height : textSize_.height));
}

float Label::rasterScale(const Renderer& renderer, const AffineTransform& nodeToWorld) const {
    const Size pixels = renderer.getPixelScale();
    const float onScreen =
        std::max(std::hypot(nodeToWorld.a, nodeToWorld.b), std::hypot(nodeToWorld.c, nodeToWorld.d));
    float scale = std::max(pixels.width, pixels.height) * onScreen;
    // Shown at its own size, smaller, or at a scale that is no number: the picture at the font size.
    if (!(scale >= 1.0f + kSameScale)) return 1.0f;
    const float largest = std::max(textSize_.width, textSize_.height);
    if (largest * scale > kLargestTexturePx) scale = std::max(1.0f, kLargestTexturePx / largest);
    return scale;
}

bool Label::renderAt(float scale) {
    TextRasterizer* rasterizer = TextRasterizer::current();
    Renderer* renderer = Renderer::current();
    if (rasterizer == nullptr || renderer == nullptr || text_.empty()) return true;
    const std::string& fontPath = fontPathFor(fontFile_);
    TextImage image;
    if (fontPath.empty() ||
        !rasterizer->render(text_, fontPath, fontSize_ * scale, wrapWidth() * scale, hAlignment_, image))
        return false;
    if (image.width <= 0 || image.height <= 0) return false;
    // Lines broken otherwise at the larger size would not fit the measured box.
    if (scale != 1.0f &&
        std::fabs(static_cast<float>(image.height) / scale - textSize_.height) > fontSize_ / 2)
        return false;
    void* handle = renderer->createTexture(image.rgba.data(), image.width, image.height);
    if (handle != nullptr) texture_ = new (std::nothrow) Texture2D(handle, image.width, image.height, "");
    textureScale_ = scale;
    return texture_ != nullptr;
}

void Label::renderTexture(float scale) {
    textureStale_ = false;
    wantedScale_ = scale;
    textureScale_ = 1.0f;
    if (texture_ != nullptr) {
        texture_->release();
        texture_ = nullptr;
    }
    // A picture that cannot be made larger is made at the font size and drawn enlarged.
    if (scale != 1.0f && renderAt(scale)) return;
    renderAt(1.0f);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const float scale = rasterScale(renderer, nodeToWorld);
    if (textureStale_ || scale != wantedScale_) renderTexture(scale);
    if (texture_ == nullptr) return;
    const Size& box = getContentSize();
    const float width = static_cast<float>(texture_->getPixelsWide()) / textureScale_;
    const float height = static_cast<float>(texture_->getPixelsHigh()) / textureScale_;
    float x = 0.0f;
    if (hAlignment_ == TextHAlignment::CENTER) x = (box.width - width) / 2;
    if (hAlignment_ == TextHAlignment::RIGHT) x = box.width - width;
    float y = box.height - height;
    if (vAlignment_ == TextVAlignment::CENTER) y = (box.height - height) / 2;
    if (vAlignment_ == TextVAlignment::BOTTOM) y = 0.0f;
    // A picture made larger lies on the surface's pixels, one texel to a pixel, rather than between them.
    if (textureScale_ != 1.0f && nodeToWorld.b == 0.0f && nodeToWorld.c == 0.0f && nodeToWorld.a != 0.0f &&
        nodeToWorld.d != 0.0f) {
        const Size pixels = renderer.getPixelScale();
        const Point2D corner = nodeToWorld.apply(Point2D(x, y));
        x += (std::round(corner.x * pixels.width) / pixels.width - corner.x) / nodeToWorld.a;
        y += (std::round(corner.y * pixels.height) / pixels.height - corner.y) / nodeToWorld.d;
    }
    const Color3B& tint = getColor();
    const Color4B color(static_cast<uint8_t>(textColor_.r * tint.r / kMaxChannel),
                        static_cast<uint8_t>(textColor_.g * tint.g / kMaxChannel),
                        static_cast<uint8_t>(textColor_.b * tint.b / kMaxChannel),
                        static_cast<uint8_t>(textColor_.a * getOpacity() / kMaxChannel));
    renderer.drawRect(texture_->getHandle(), nodeToWorld, Rect(x, y, width, height), Renderer::kFullTexture,
                      color);
}

}  // namespace engine
