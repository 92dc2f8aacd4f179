// The star game's play-screen labels.
#include "glimmo/StarLabel.h"

#include "engine/nodes/Label.h"

namespace {
// Creates a label in one fixed font and adds it to the parent at once, so callers receive it
// already attached.
const char* const kFontFile = "glimmo/minijz.ttf";
}  // namespace

engine::Label* StarLabel::create(engine::Node* parent, const std::string& text, float fontSize, int z) {
    engine::Label* label = engine::Label::createWithTTF(text, kFontFile, fontSize);
    parent->addChild(label, z);
    return label;
}
