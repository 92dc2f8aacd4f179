// The base of presenters: they join the star game's bus at once.
#include "framework/BasePresenter.h"

#include "framework/MessagePool.h"

BasePresenter::~BasePresenter() {
    // A presenter destroyed while still listed would leave the bus pointing at freed memory.
    MessagePool::getInstance()->removeLayerMessage(this);
}

void BasePresenter::onMessageHandler(MessageEvent*) {}

void BasePresenter::registerMessage() { MessagePool::getInstance()->registerLayerMessage(this); }

void BasePresenter::removeMessage() { MessagePool::getInstance()->removeLayerMessage(this); }
