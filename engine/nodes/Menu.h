// A layer of tappable items that runs an item's callback when a touch begins and ends on it.
#pragma once

#include <vector>

#include "engine/nodes/Layer.h"

namespace engine {

class MenuItemLabel;
class EventListenerTouchOneByOne;

class Menu : public Layer {
public:
    // items: a null-terminated list is not used; pass them in a vector.
    static Menu* createWithItems(const std::vector<MenuItemLabel*>& items);
    bool init() override;
    void addItem(MenuItemLabel* item);

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;

private:
    MenuItemLabel* itemForTouch(const Point2D& worldPoint) const;
    EventListenerTouchOneByOne* listener_ = nullptr;
    MenuItemLabel* selectedItem_ = nullptr;
};

}  // namespace engine
