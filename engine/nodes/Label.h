// A text label drawn with a TrueType font; its content size is the measured text, known as soon as
// the text is set, the same headless and in a window. Its picture is rasterised at the pixels it is shown
// at (the surface's pixel scale times the label's own scale on screen), never below its font size.
#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // fontFile is an asset path. With dimensions of zero the label takes the size of its text;
    // otherwise the text is laid out in that fixed box with the given alignment.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // fontName is ignored beyond the empty name: every system-font label uses the engine's system font
    // (see setSystemFontFile).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* create();
    bool init() override;

    // The asset path of the font that system-font labels use; set once at start-up.
    static void setSystemFontFile(const std::string& fontFile);
    static const std::string& getSystemFontFile();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // Wraps lines at this width (0: no wrapping). The label's width is then at most this.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // The colour of the glyphs; the node tint (setColor) multiplies it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label();
    ~Label() override;

private:
    static Label* createConfigured(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment);
    // Measures and renders the text into a texture; called whenever something that shapes it changes.
    void updateText();
    // Renders the measured text into texture_, at scale times its font size, when drawing needs it.
    void renderTexture(float scale);
    // Renders at scale times the font size; false when that gives no picture that fits the text's box.
    bool renderAt(float scale);
    // The scale to rasterise at to show one texel per pixel of the surface, at least 1.
    float rasterScale(const Renderer& renderer, const AffineTransform& nodeToWorld) const;
    float wrapWidth() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    float maxLineWidth_ = 0.0f;
    Color4B textColor_;
    Texture2D* texture_ = nullptr;
    // The texture no longer shows the text; it is rendered again at the next draw.
    bool textureStale_ = true;
    // The scale the texture was rasterised at: its texels per unit of the label.
    float textureScale_ = 1.0f;
    // The scale the last draw asked for: a draw that asks for another renders again.
    float wantedScale_ = 1.0f;
    Size textSize_;
};

}  // namespace engine
