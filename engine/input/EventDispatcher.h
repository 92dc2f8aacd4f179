// Delivers touches and keys to listeners in scene-graph order: the node drawn on top is asked first.
// Listeners of nodes that are not on the stage are skipped; a listener removed during dispatch is not
// called again; a listener whose node is destroyed is dropped.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Event;
class EventListener;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForNode(Node* node);
    // How many listeners of either kind are bound to the node.
    size_t getListenerCount(const Node* node) const;

    // The single touch, from the platform's input. Ends of touches that no listener claimed are ignored.
    void dispatchTouchBegan(int id, const Point2D& location);
    void dispatchTouchMoved(int id, const Point2D& location);
    void dispatchTouchEnded(int id, const Point2D& location);
    void dispatchTouchCancelled(int id, const Point2D& location);
    void dispatchKeyPressed(KeyCode code);
    void dispatchKeyReleased(KeyCode code);
    // Forgets a touch in progress without telling anyone (used while a scene change is pending).
    void dropTouches();
    // A touch in progress whose claiming listeners are now covered by a touch listener that was not live
    // when the touch began (an overlay opened over them) is cancelled: the claimers are told, and the
    // touch's later moves and end go to no one. Checked before every move and end, and once a frame.
    void cancelCoveredTouch();

    // The node's place in the drawing order of the root's tree, as a sequence that compares like the
    // order of Node::walkInDrawOrder; false when the node is not in that tree.
    static bool drawingPlace(const Node* node, const Node* root, std::vector<size_t>& place);

    ~EventDispatcher();

private:
    // Listeners bound to nodes of the running scene, the topmost node first.
    std::vector<EventListener*> listenersInPriorityOrder(int type) const;
    void purgeRemoved();
    using TouchHandler = std::function<void(Touch*, Event*)> EventListenerTouchOneByOne::*;
    using KeyHandler = std::function<void(KeyCode, Event*)> EventListenerKeyboard::*;
    // The end or cancellation of the touch, told to the listeners that claimed it.
    void finishTouch(int id, const Point2D& location, TouchHandler handler);
    void dispatchKey(KeyCode code, KeyHandler handler);
    // Calls the handler of each listener still live, in order, until one stops the event; removals
    // made meanwhile wait until the end.
    template <class Listener, class Argument>
    void deliver(const std::vector<EventListener*>& listeners, Event& event,
                 std::function<void(Argument, Event*)> Listener::*handler, Argument argument);

    std::vector<EventListener*> listeners_;
    std::vector<EventListener*> claimingListeners_;
    // The serials of the touch listeners that were live when the touch in progress began.
    std::vector<unsigned long long> liveAtTouchBegan_;
    unsigned long long nextSerial_ = 1;
    Touch* touch_ = nullptr;
    int dispatchDepth_ = 0;
};

}  // namespace engine
