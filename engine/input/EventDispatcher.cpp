// Touch and key delivery in scene-graph order.
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {

namespace {

bool isLive(const EventListener* listener) {
    const Node* node = listener->getAssociatedNode();
    return listener->isRegistered() && listener->isEnabled() && node != nullptr && node->isRunning();
}

bool inputBlocked() { return Director::getInstance()->isSceneChangePending(); }

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : listeners_) listener->release();
    if (touch_ != nullptr) touch_->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr || listener->isRegistered()) return;
    listener->setAssociatedNode(node);
    listener->setRegistered(true);
    // A listener removed during this dispatch and added again is still in the list.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listener->retain();
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->isRegistered()) return;
    listener->setRegistered(false);
    listener->setAssociatedNode(nullptr);
    purgeRemoved();
}

void EventDispatcher::removeEventListenersForNode(Node* node) {
    bool any = false;
    for (EventListener* listener : listeners_) {
        if (listener->getAssociatedNode() == node && listener->isRegistered()) {
            listener->setRegistered(false);
            listener->setAssociatedNode(nullptr);
            any = true;
        }
    }
    if (any) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    // During a dispatch, removed listeners are only marked; they are dropped once it is over.
    if (dispatchDepth_ > 0) return;
    claimingListeners_.erase(std::remove_if(claimingListeners_.begin(), claimingListeners_.end(),
                                            [](const EventListener* l) { return !l->isRegistered(); }),
                             claimingListeners_.end());
    std::vector<EventListener*> removed;
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](const EventListener* l) { return l->isRegistered(); });
    removed.assign(keep, listeners_.end());
    listeners_.erase(keep, listeners_.end());
    for (EventListener* listener : removed) listener->release();
}

size_t EventDispatcher::getListenerCount(const Node* node) const {
    return static_cast<size_t>(std::count_if(
        listeners_.begin(), listeners_.end(),
        [node](const EventListener* l) { return l->isRegistered() && l->getAssociatedNode() == node; }));
}

std::vector<EventListener*> EventDispatcher::listenersInPriorityOrder(int type) const {
    std::vector<EventListener*> ordered;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) return ordered;
    // Each node's place in drawing order; the one drawn last is on top and is asked first.
    std::unordered_map<const Node*, size_t> drawIndex;
    scene->walkInDrawOrder([&drawIndex](Node* node) { drawIndex.emplace(node, drawIndex.size()); });
    std::vector<std::pair<size_t, EventListener*>> ranked;
    for (EventListener* listener : listeners_) {
        if (static_cast<int>(listener->getType()) != type || !isLive(listener)) continue;
        auto found = drawIndex.find(listener->getAssociatedNode());
        if (found != drawIndex.end()) ranked.emplace_back(found->second, listener);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs.first > rhs.first; });
    ordered.reserve(ranked.size());
    for (const auto& entry : ranked) ordered.push_back(entry.second);
    return ordered;
}

template <class Listener, class Argument>
void EventDispatcher::deliver(const std::vector<EventListener*>& listeners, Event& event,
                              std::function<void(Argument, Event*)> Listener::*handler, Argument argument) {
    ++dispatchDepth_;
    for (EventListener* base : listeners) {
        if (!isLive(base)) continue;
        const auto& callback = static_cast<Listener*>(base)->*handler;
        if (callback) callback(argument, &event);
        if (event.isStopped()) break;
    }
    --dispatchDepth_;
    purgeRemoved();
}

void EventDispatcher::dispatchTouchBegan(int id, const Point2D& location) {
    dropTouches();
    if (inputBlocked()) return;
    touch_ = new Touch();
    touch_->setTouchInfo(id, location);
    touch_->setStartLocation(location);
    const std::vector<EventListener*> ordered =
        listenersInPriorityOrder(static_cast<int>(EventListener::Type::TOUCH_ONE_BY_ONE));
    Event event(Event::Type::TOUCH);
    ++dispatchDepth_;
    for (EventListener* base : ordered) {
        // Earlier callbacks may have removed this listener or taken its node off the stage.
        if (!isLive(base)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        if (!listener->onTouchBegan || !listener->onTouchBegan(touch_, &event)) {
            if (event.isStopped()) break;
            continue;
        }
        claimingListeners_.push_back(listener);
        if (listener->isSwallowTouches() || event.isStopped()) break;
    }
    --dispatchDepth_;
    purgeRemoved();
}

void EventDispatcher::dispatchTouchMoved(int id, const Point2D& location) {
    if (touch_ == nullptr) return;
    if (inputBlocked()) {
        dropTouches();
        return;
    }
    touch_->setTouchInfo(id, location);
    Event event(Event::Type::TOUCH);
    // A copy, so the list cannot change under the loop.
    const std::vector<EventListener*> claiming = claimingListeners_;
    deliver(claiming, event, &EventListenerTouchOneByOne::onTouchMoved, touch_);
}

void EventDispatcher::dispatchTouchEnded(int id, const Point2D& location) {
    finishTouch(id, location, &EventListenerTouchOneByOne::onTouchEnded);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Point2D& location) {
    finishTouch(id, location, &EventListenerTouchOneByOne::onTouchCancelled);
}

void EventDispatcher::finishTouch(int id, const Point2D& location, TouchHandler handler) {
    if (touch_ == nullptr) return;
    if (inputBlocked()) {
        dropTouches();
        return;
    }
    Touch* touch = touch_;
    touch_ = nullptr;
    touch->setTouchInfo(id, location);
    std::vector<EventListener*> claiming;
    claiming.swap(claimingListeners_);
    Event event(Event::Type::TOUCH);
    deliver(claiming, event, handler, touch);
    touch->release();
}

void EventDispatcher::dispatchKeyPressed(KeyCode code) {
    dispatchKey(code, &EventListenerKeyboard::onKeyPressed);
}

void EventDispatcher::dispatchKeyReleased(KeyCode code) {
    dispatchKey(code, &EventListenerKeyboard::onKeyReleased);
}

void EventDispatcher::dispatchKey(KeyCode code, KeyHandler handler) {
    if (inputBlocked()) return;
    const std::vector<EventListener*> ordered =
        listenersInPriorityOrder(static_cast<int>(EventListener::Type::KEYBOARD));
    Event event(Event::Type::KEYBOARD);
    deliver(ordered, event, handler, code);
}

void EventDispatcher::dropTouches() {
    claimingListeners_.clear();
    if (touch_ != nullptr) {
        touch_->release();
        touch_ = nullptr;
    }
}

}  // namespace engine
