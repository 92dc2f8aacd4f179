// A tappable text item.
#include "engine/nodes/MenuItemLabel.h"

#include <new>

#include "engine/nodes/Label.h"
#include "engine/nodes/Semantics.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Label* label, const Callback& callback) {
    MenuItemLabel* item = new (std::nothrow) MenuItemLabel();
    if (item != nullptr) {
        item->label_ = label;
        item->callback_ = callback;
    }
    return finishCreate(item, item != nullptr && item->init());
}

bool MenuItemLabel::init() {
    if (!Node::init() || label_ == nullptr) return false;
    setAnchorPoint(Point2D::ANCHOR_MIDDLE);
    // The item is the label's box; the label sits in it from the bottom-left corner.
    setContentSize(label_->getContentSize());
    label_->setAnchorPoint(Point2D());
    label_->setPosition(Point2D());
    addChild(label_);
    // A button named by its label's text.
    setSemantics(Semantics());
    return true;
}

void MenuItemLabel::activate() {
    if (callback_) callback_(this);
}

}  // namespace engine
