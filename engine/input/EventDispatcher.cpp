// Touch and key delivery in scene-graph order.
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {

namespace {

// A listener stays in the list while its node is off the stage and is live again once the node
// runs. Removal clears the node as well, so the null test also covers listeners waiting to be
// purged.
bool isLive(const EventListener* listener) {
    const Node* node = listener->getAssociatedNode();
    return listener->isRegistered() && listener->isEnabled() && node != nullptr && node->isRunning();
}

bool inputBlocked() { return Director::getInstance()->isSceneChangePending(); }

}  // namespace

// The reference taken at registration is given back here. claimingListeners_ holds bare pointers
// into the same set, so it has nothing to release.
EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : listeners_) listener->release();
    if (touch_ != nullptr) touch_->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr || listener->isRegistered()) return;
    listener->setAssociatedNode(node);
    listener->setRegistered(true);
    // Every registration takes a new serial, even of a listener still in the list, so one removed
    // and added again during a touch counts as a newcomer in cancelCoveredTouch().
    listener->setSerial(nextSerial_++);
    // A listener removed during this dispatch and added again is still in the list.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    // Taken after the search above: a listener still in the list keeps its earlier reference, and
    // a second one would never be released.
    listener->retain();
    listeners_.push_back(listener);
}

// Outside a dispatch this may release the last reference, so the caller must hold its own to go on
// using the listener.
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
    // Purging waits until the loop is over because it erases from listeners_, which would
    // invalidate the loop's iterators.
    if (any) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    // During a dispatch, removed listeners are only marked; they are dropped once it is over.
    if (dispatchDepth_ > 0) return;
    const auto unregistered = [](const EventListener* l) { return !l->isRegistered(); };
    // Most dispatches remove nothing: no partition (and no buffer for it) then.
    if (std::none_of(listeners_.begin(), listeners_.end(), unregistered) &&
        std::none_of(claimingListeners_.begin(), claimingListeners_.end(), unregistered))
        return;
    // The claiming list goes first: it owns no references, and the releases below may delete the
    // listeners it points to.
    claimingListeners_.erase(std::remove_if(claimingListeners_.begin(), claimingListeners_.end(),
                                            [](const EventListener* l) { return !l->isRegistered(); }),
                             claimingListeners_.end());
    std::vector<EventListener*> removed;
    // A partition, not std::remove_if, because the tail must still hold the removed pointers for
    // release. Being stable, it also keeps the registration order that listenersInPriorityOrder()
    // falls back on for ties.
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](const EventListener* l) { return l->isRegistered(); });
    removed.assign(keep, listeners_.end());
    listeners_.erase(keep, listeners_.end());
    // Released after listeners_ is whole again, so a deletion that calls back into the dispatcher
    // finds no dangling entry there.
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
    // Each listener's node by its place in drawing order; the one drawn last is on top and is asked
    // first. Only the listeners' own nodes are placed, not the whole scene.
    struct Ranked {
        std::vector<size_t> place;
        EventListener* listener;
    };
    std::vector<Ranked> ranked;
    for (EventListener* listener : listeners_) {
        if (static_cast<int>(listener->getType()) != type || !isLive(listener)) continue;
        Ranked entry{{}, listener};
        // A listener whose node is outside the running scene's tree has no place and is left out.
        if (drawingPlace(listener->getAssociatedNode(), scene, entry.place))
            ranked.push_back(std::move(entry));
    }
    // Places compare lexicographically, greatest first. Listeners on the same node have equal
    // places, and the stable sort asks them in the order they stand in the list.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& lhs, const Ranked& rhs) { return lhs.place > rhs.place; });
    ordered.reserve(ranked.size());
    for (const Ranked& entry : ranked) ordered.push_back(entry.listener);
    return ordered;
}

// For example, a root with leaf children A (z -1) and B (z 0) has own rank 1. A gets {0, 0}, the
// root {1} and B, at index 1, gets {2, 0}: the walk's order A, root, B. When node is the root
// itself the loop does not run and its own rank is the whole place.
bool EventDispatcher::drawingPlace(const Node* node, const Node* root, std::vector<size_t>& place) {
    // Node::walkInDrawOrder visits a node's children of negative z-order, then the node, then its
    // other children. Among a parent's children and the parent itself, child i of the n negative
    // ones comes i-th when i < n and (i + 1)-th otherwise; the parent comes n-th. The place is that
    // rank at every level from the root down, then the node's own rank among its children, so places
    // compare in the order of the walk.
    auto ownRank = [](const Node* of) {
        const std::vector<Node*>& children = of->getChildren();
        // Counts the leading run, so it relies on the children being sorted with negative z-orders
        // first.
        size_t negative = 0;
        while (negative < children.size() && children[negative]->getLocalZOrder() < 0) ++negative;
        return negative;
    };
    place.clear();
    place.push_back(ownRank(node));
    for (const Node* at = node; at != root; at = at->getParent()) {
        const Node* parent = at->getParent();
        if (parent == nullptr) return false;  // not in the root's tree
        const std::vector<Node*>& siblings = parent->getChildren();
        const auto found = std::find(siblings.begin(), siblings.end(), at);
        if (found == siblings.end()) return false;
        const size_t index = static_cast<size_t>(found - siblings.begin());
        place.push_back(index < ownRank(parent) ? index : index + 1);
    }
    // Ranks were gathered from the node upwards; the comparison needs the root's level first.
    std::reverse(place.begin(), place.end());
    return true;
}

template <class Listener, class Argument>
void EventDispatcher::deliver(const std::vector<EventListener*>& listeners, Event& event,
                              std::function<void(Argument, Event*)> Listener::*handler, Argument argument) {
    // While the depth is above zero, a listener removed by a callback is marked but keeps its
    // reference, so the pointers still to be visited stay valid. With nested dispatches, the
    // outermost one purges.
    ++dispatchDepth_;
    for (EventListener* base : listeners) {
        if (!isLive(base)) continue;
        // The cast relies on the caller passing listeners of the type that owns the handler; the
        // lists are filtered by type when they are built.
        const auto& callback = static_cast<Listener*>(base)->*handler;
        if (callback) callback(argument, &event);
        if (event.isStopped()) break;
    }
    --dispatchDepth_;
    purgeRemoved();
}

// One touch is tracked at a time: a new one replaces the last, whose claimers get no cancelled
// callback. Listeners are asked from the top down, and those whose onTouchBegan returns true
// receive the later moves and the end.
void EventDispatcher::dispatchTouchBegan(int id, const Point2D& location) {
    dropTouches();
    if (inputBlocked()) return;
    touch_ = new Touch();
    touch_->setTouchInfo(id, location);
    touch_->setStartLocation(location);
    const std::vector<EventListener*> ordered =
        listenersInPriorityOrder(static_cast<int>(EventListener::Type::TOUCH_ONE_BY_ONE));
    liveAtTouchBegan_.clear();
    // Serials rather than pointers, as a freed listener's address may be reused by a new one.
    for (const EventListener* listener : ordered) liveAtTouchBegan_.push_back(listener->getSerial());
    Event event(Event::Type::TOUCH);
    ++dispatchDepth_;
    for (EventListener* base : ordered) {
        // Earlier callbacks may have removed this listener or taken its node off the stage.
        if (!isLive(base)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // A listener without onTouchBegan cannot claim. Stopping the event without claiming still
        // keeps the touch from lower listeners.
        if (!listener->onTouchBegan || !listener->onTouchBegan(touch_, &event)) {
            if (event.isStopped()) break;
            continue;
        }
        // A listener that removed itself in its callback is added too; the purge after the loop
        // takes it out.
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
    cancelCoveredTouch();
    // The call above clears touch_ when it cancels the touch; the claimers then get no move after
    // their cancellation.
    if (touch_ == nullptr) return;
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
    cancelCoveredTouch();
    if (touch_ == nullptr) return;
    // The touch and its claimers are moved to locals before delivery, so a callback that starts
    // another touch finds the dispatcher empty and cannot disturb this one. The local pointer
    // carries the reference released at the end.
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

// Keys have no claiming step: a press and its release are each ordered afresh, so they may reach
// different listeners if the scene changes in between.
void EventDispatcher::dispatchKey(KeyCode code, KeyHandler handler) {
    if (inputBlocked()) return;
    const std::vector<EventListener*> ordered =
        listenersInPriorityOrder(static_cast<int>(EventListener::Type::KEYBOARD));
    Event event(Event::Type::KEYBOARD);
    deliver(ordered, event, handler, code);
}

// Cancels the touch when a touch listener that was not live at its start now lies above a claimer,
// such as a panel opened over a held button. It runs on the next move or end, not when the
// newcomer appears, and not inside a dispatch.
void EventDispatcher::cancelCoveredTouch() {
    if (touch_ == nullptr || claimingListeners_.empty() || dispatchDepth_ > 0) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    // The lowest place a newcomer must be above: that of any claimer still live.
    std::vector<size_t> lowestClaimer, place;
    bool anyClaimer = false;
    for (const EventListener* claimer : claimingListeners_) {
        if (!isLive(claimer) || !drawingPlace(claimer->getAssociatedNode(), scene, place)) continue;
        // Taking the lowest claimer means that covering any one of them cancels the touch for all.
        if (!anyClaimer || place < lowestClaimer) lowestClaimer = place;
        anyClaimer = true;
    }
    if (!anyClaimer) return;
    bool covered = false;
    for (const EventListener* listener : listeners_) {
        if (listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE || !isLive(listener)) continue;
        // Compared by serial, so a listener that was registered but disabled or off the stage at
        // the start counts as a newcomer once it is live.
        if (std::find(liveAtTouchBegan_.begin(), liveAtTouchBegan_.end(), listener->getSerial()) !=
            liveAtTouchBegan_.end())
            continue;
        if (drawingPlace(listener->getAssociatedNode(), scene, place) && place > lowestClaimer) {
            covered = true;
            break;
        }
    }
    if (!covered) return;
    Touch* touch = touch_;
    touch_ = nullptr;
    std::vector<EventListener*> claiming;
    claiming.swap(claimingListeners_);
    Event event(Event::Type::TOUCH);
    deliver(claiming, event, &EventListenerTouchOneByOne::onTouchCancelled, touch);
    touch->release();
}

// Ends the touch silently, with no cancelled callback; safe to call when there is none. The
// claimers are just cleared, since listeners_ holds their references.
void EventDispatcher::dropTouches() {
    claimingListeners_.clear();
    if (touch_ != nullptr) {
        touch_->release();
        touch_ = nullptr;
    }
}

}  // namespace engine
