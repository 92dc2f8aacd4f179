// A layer of tappable items.
#include "engine/nodes/Menu.h"

#include <new>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/MenuItemLabel.h"

namespace engine {

namespace {

// Turns touches into item callbacks. While the menu is on the stage it has one touch listener: a
// touch that begins on an item records it in selectedItem_, and the end of the touch calls
// activate() only if it hits that same item. If the menu or an ancestor is hidden, which
// shownOnScreen() finds by walking up to the root, the begin handler returns false and selects
// nothing.
bool shownOnScreen(const Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Menu* Menu::createWithItems(const std::vector<MenuItemLabel*>& items) {
    Menu* menu = new (std::nothrow) Menu();
    if (menu == nullptr || !menu->init()) return finishCreate(menu, false);
    for (MenuItemLabel* item : items) menu->addItem(item);
    return finishCreate(menu, true);
}

bool Menu::init() { return Layer::init(); }

void Menu::addItem(MenuItemLabel* item) { addChild(item); }

void Menu::onEnter() {
    Layer::onEnter();
    // A repeated entry keeps the listener it has, so onExit() has just one to remove.
    if (listener_ != nullptr) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!shownOnScreen(this)) return false;
        selectedItem_ = itemForTouch(touch->getLocation());
        return selectedItem_ != nullptr;
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        MenuItemLabel* selected = selectedItem_;
        // Cleared before activate(), since the callback may remove this menu.
        selectedItem_ = nullptr;
        if (selected != nullptr && itemForTouch(touch->getLocation()) == selected) selected->activate();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) { selectedItem_ = nullptr; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    if (listener_ != nullptr) {
        Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
        // Null lets the next onEnter() create a new listener.
        listener_ = nullptr;
    }
    selectedItem_ = nullptr;
    Layer::onExit();
}

MenuItemLabel* Menu::itemForTouch(const Point2D& worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    // Children are kept in drawing order, so walking from the back finds the topmost item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemLabel*>(*it);
        if (item == nullptr || !item->isVisible()) continue;
        const Size& size = item->getContentSize();
        // In the item's own space its box starts at (0, 0), whatever its position, scale or
        // rotation.
        if (Rect(0, 0, size.width, size.height).containsPoint(item->convertToNodeSpace(worldPoint)))
            return item;
    }
    return nullptr;
}

}  // namespace engine
