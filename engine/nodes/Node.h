// The scene-graph node: transform, tint, children, stage entry and exit, actions and timers.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
struct Semantics;
struct SemanticSlot;

// The usual two-step creation: construct, init(), hand to the autorelease pool; none on failure.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    return finishCreate(object, object != nullptr && object->init());
}

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // Transform. Rotation is in degrees, clockwise. Layers and plain nodes anchor at the bottom-left,
    // sprites and labels at their centre.
    virtual void setPosition(const Point2D& position);
    void setPosition(float x, float y) { setPosition(Point2D(x, y)); }
    const Point2D& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point2D(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point2D(position_.x, y)); }

    void setAnchorPoint(const Point2D& anchor);
    const Point2D& getAnchorPoint() const { return anchorPoint_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The x scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Opacity and tint are the node's own: children keep theirs.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Children. Ties in z-order keep the order of addition.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // With clean-up the child's actions and timers and those of its subtree stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Geometry. The bounding box is the axis-aligned box of the transformed content rectangle, in the
    // parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Point2D convertToNodeSpace(const Point2D& worldPoint) const;
    Point2D convertToWorldSpace(const Point2D& nodePoint) const;

    // Stage entry and exit. Entry runs the node's own step, then its children's; subclasses that
    // override them call the base step.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops the node's actions and timers and those of its subtree.
    virtual void cleanup();

    // Actions. An action started before the node is on the stage runs from its entry.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers, identified by a key per node. They run only while the node is on the stage.
    // Scheduling a key that is pending replaces it (its delay starts again).
    using TimerCallback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Every frame (interval 0) or every interval seconds, forever.
    void schedule(const TimerCallback& callback, float interval, const std::string& key);
    // Fires `repeat` + 1 times, the first after `delay`, then every `interval`.
    void schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Fires once, on the first frame at which `delay` seconds have elapsed.
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Drawing: visit() walks the subtree in z-order (negative children, the node, the others) and
    // calls draw() with the node-to-world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // Calls fn for this node and every descendant in drawing order (what is drawn last comes last).
    void walkInDrawOrder(const std::function<void(Node*)>& fn);

    // What the node means to a player who does not see it (engine/nodes/Semantics.h). The first call
    // gives the node an id, kept through later calls until clearSemantics.
    void setSemantics(const Semantics& semantics);
    void clearSemantics();
    // Null when none is set.
    const Semantics* getSemantics() const;
    // 0 when none is set.
    int getSemanticsId() const;
    SemanticSlot* getSemanticSlot() const { return semantics_.get(); }

protected:
    Node();
    ~Node() override;

    void sortChildrenIfNeeded();

private:
    void detachChild(Node* child, bool cleanup);

    Point2D position_;
    Point2D anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = -1;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenNeedSort_ = false;
    bool running_ = false;
    std::unique_ptr<SemanticSlot> semantics_;
};

}  // namespace engine
