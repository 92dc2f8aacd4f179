// The base of the objects that hold a screen's game logic apart from its layer. A presenter is not in
// the scene graph; its owner forwards stage entry, exit and touches to it.
#pragma once

#include "engine/nodes/Node.h"
#include "framework/MessageEvent.h"
#include "framework/MessageHandler.h"

class BasePresenter : public engine::Node, public MessageHandler {
public:
    void onMessageHandler(MessageEvent* event) override;
    void registerMessage();
    void removeMessage();

protected:
    BasePresenter() = default;
    ~BasePresenter() override;
};
