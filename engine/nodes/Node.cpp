// The scene-graph node.
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Semantics.h"

namespace engine {

namespace {

// Keeps a tree of nodes with their transforms, and drives drawing, entering and leaving the stage,
// actions and timers through it. A parent holds one reference to each child and keeps its list
// sorted by z-order and then by arrival; adding, drawing and walking all count on that order.
// Transforms are worked out from the fields at each request, with nothing cached. Actions, timers
// and input listeners live in the Director's managers under the node's pointer, so the destructor
// has to withdraw them.
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
// One key serves all nodes because the scheduler is asked for key and target together. A callback
// scheduled on a node under this same string would make scheduleUpdate return without doing
// anything.
const std::string kUpdateKey = "engine.node.update";

// Every addition gets the next number, so equal z-orders keep the order in which children arrived.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    director->getScheduler().unscheduleAllForTarget(this);
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getEventDispatcher().removeEventListenersForNode(this);
    std::vector<Node*> children;
    // The list is emptied before the first release, so code run by a dying child finds no
    // half-released siblings here. Clearing parent_ matters for children that someone else still
    // retains: they live on without a dangling parent.
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    return finishCreate(node, node != nullptr && node->init());
}

bool Node::init() { return true; }

void Node::setPosition(const Point2D& position) { position_ = position; }

void Node::setAnchorPoint(const Point2D& anchor) { anchorPoint_ = anchor; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

void Node::setColor(const Color3B& color) { color_ = color; }

// Sorts at once, so the list is in order again before anyone reads it. The arrival number is
// untouched: if A came before B, both at 0, and A goes to 1 and back to 0, it lies before B again.
void Node::setLocalZOrder(int z) {
    if (localZOrder_ == z) return;
    localZOrder_ = z;
    if (parent_ != nullptr) {
        parent_->childrenNeedSort_ = true;
        parent_->sortChildrenIfNeeded();
    }
}

void Node::sortChildrenIfNeeded() {
    if (!childrenNeedSort_) return;
    childrenNeedSort_ = false;
    // std::sort is not stable, but siblings have different arrival numbers, so no two compare
    // equal and the result is fixed.
    std::sort(children_.begin(), children_.end(), [](const Node* lhs, const Node* rhs) {
        if (lhs->localZOrder_ != rhs->localZOrder_) return lhs->localZOrder_ < rhs->localZOrder_;
        return lhs->orderOfArrival_ < rhs->orderOfArrival_;
    });
}

// Keeps the z-order the child already has, and the next overload keeps its tag. Null gets
// placeholder values and is turned away in the last overload.
void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child != nullptr ? child->tag_ : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A node has one parent; adding it twice or to itself would corrupt the tree.
    if (child == nullptr || child->parent_ != nullptr || child == this) return;
    // This is the parent's reference, given back by detachChild or by the parent's destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival();
    // The newcomer arrived last, so it goes after every child of the same or a lower z-order.
    auto position = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                     [](int z, const Node* other) { return z < other->localZOrder_; });
    // With z-orders -1, 0, 0, 2 in the list, a child of 0 goes in at index 3. The binary search
    // needs the list sorted already.
    children_.insert(position, child);
    // Comes last, so that onEnter finds the child fully linked and may itself change the tree.
    if (running_) child->onEnter();
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit and cleanup run while the child still has its parent, so overrides can reach it.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Searched for only now, because onExit and cleanup may have changed the list and made an
    // earlier iterator invalid.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // The parent's reference goes to the pool: a node removed inside its own callback lives until the
    // end of the frame.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        // Removing one child can run code that removes another; the parent check skips those
        // already gone.
        if (child->parent_ == this) detachChild(child, cleanup);
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale 1, a is 0
// and b is -1, so the node's x axis points down: clockwise with y upwards.
AffineTransform Node::getNodeToParentTransform() const {
    float cosine = 1.0f, sine = 0.0f;
    if (rotation_ != 0.0f) {
        const float radians = rotation_ * kRadiansPerDegree;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    // Position * clockwise rotation * scale * offset of the anchor.
    AffineTransform t;
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    const float anchorX = anchorPoint_.x * contentSize_.width;
    const float anchorY = anchorPoint_.y * contentSize_.height;
    // Chosen so that the anchor lands exactly on position_. For a 100 by 50 node anchored at its
    // middle, at (200, 100) with scale 2 and no rotation, tx is 200 - 2 * 50 = 100 and ty is 100 -
    // 2 * 25 = 50.
    t.tx = position_.x - t.a * anchorX - t.c * anchorY;
    t.ty = position_.y - t.b * anchorX - t.d * anchorY;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Point2D Node::convertToNodeSpace(const Point2D& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Point2D Node::convertToWorldSpace(const Point2D& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

void Node::onEnter() {
    // Set before the children enter, so a child added meanwhile enters through addChild; the
    // running_ check below then keeps it from entering twice.
    running_ = true;
    // A copy: an entering child may add or remove its siblings. Removed ones stay alive in the pool.
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Stops the whole subtree, running or not. Input listeners stay bound; the destructor removes
// those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Node*> children = children_;
    for (Node* child : children) child->cleanup();
}

Action* Node::runAction(Action* action) {
    if (action == nullptr) return nullptr;
    Director::getInstance()->getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler().schedule(callback, this, interval, repeat, delay, key);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(key, this);
}

void Node::scheduleUpdate() {
    if (isScheduled(kUpdateKey)) return;
    // The lambda holds a bare this, which is why the destructor must unschedule it.
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::update(float) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hiding a node hides its whole subtree.
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // Indexes rather than iterators: drawing code that changes the children cannot invalidate the walk.
    size_t i = 0;
    // Children below zero are drawn behind the node, the rest over it: with -2, -1, 0, 3 the node
    // comes third. The second loop goes on from the same index.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Same order as visit, but invisible nodes are included. EventDispatcher::drawingPlace is declared
// to compare like this walk, so the two must change together.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->walkInDrawOrder(fn);
    fn(this);
    for (; i < children_.size(); ++i) children_[i]->walkInDrawOrder(fn);
}

void Node::setSemantics(const Semantics& semantics) {
    // The id is taken once and survives later calls, which only replace the contents. After
    // clearSemantics the next call takes a new one.
    if (semantics_ == nullptr) {
        semantics_ = std::make_unique<SemanticSlot>();
        semantics_->id = nextSemanticId();
    }
    semantics_->semantics = semantics;
}

void Node::clearSemantics() { semantics_.reset(); }

// The pointer stays good across setSemantics, which assigns in place, but not past clearSemantics
// or the node's end.
const Semantics* Node::getSemantics() const {
    return semantics_ != nullptr ? &semantics_->semantics : nullptr;
}

int Node::getSemanticsId() const { return semantics_ != nullptr ? semantics_->id : 0; }

}  // namespace engine
