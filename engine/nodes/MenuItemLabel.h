// A menu item shown as a text label; tapping it runs its callback with the item as sender.
#pragma once

#include <functional>

#include "engine/nodes/Node.h"

namespace engine {

class Label;

class MenuItemLabel : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItemLabel* create(Label* label, const Callback& callback);
    bool init() override;
    Label* getLabel() const { return label_; }
    void activate();

protected:
    MenuItemLabel() = default;

private:
    Label* label_ = nullptr;
    Callback callback_;
};

}  // namespace engine
