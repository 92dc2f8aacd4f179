// The scene graph: anchors, transforms, bounding boxes, z-order, stage entry and exit, ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/RetainingVector.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace enginetest {
namespace {

using engine::Point2D;
using engine::Rect;
using Log = std::vector<std::string>;

// Compares each side on its own, so a failure names the one that is off. The tolerance absorbs the
// rounding of sines and cosines in rotated boxes.
void expectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

class NodeTest : public EngineFixture {};

TEST_F(NodeTest, LayersAndScenesFillTheWindowAndAnchorAtTheBottomLeftWhileSpritesAnchorAtTheirCentre) {
    // The size is set before the nodes are created, because the layer and the scene take it over
    // without being told.
    engine::Director::getInstance()->setWinSize(engine::Size(320, 560));
    engine::Layer* layer = engine::Layer::create();
    engine::Scene* scene = engine::Scene::create();
    EXPECT_EQ(layer->getContentSize(), engine::Size(320, 560));
    EXPECT_EQ(scene->getContentSize(), engine::Size(320, 560));
    EXPECT_EQ(layer->getAnchorPoint(), Point2D(0, 0));
    EXPECT_EQ(engine::Node::create()->getAnchorPoint(), Point2D(0, 0));
    EXPECT_EQ(engine::Sprite::create("glimmo/particle.png")->getAnchorPoint(), Point2D(0.5f, 0.5f));
    EXPECT_EQ(engine::Label::createWithTTF("x", "fonts/minijz.ttf", 10)->getAnchorPoint(),
              Point2D(0.5f, 0.5f));
}

// Every case uses content of 40 x 20. Around a centre anchor at (100, 100) the box starts at 100 -
// 20 = 80 and 100 - 10 = 90. With scales 2 and 0.5 it is 80 x 10 and starts at 60 and 95. A
// clockwise quarter turn about the corner maps (x, y) to (y, -x), which puts the box below the
// axis at y = -40. At 45 degrees each half side is (20 + 10) x 0.7071 = 21.2132.
TEST_F(NodeTest, BoundingBoxIsTheBoxAroundTheTransformedContent) {
    struct Case {
        const char* name;
        Point2D position, anchor;
        float scaleX, scaleY, rotation;
        Rect box;
    } cases[] = {
        {"plain, bottom-left anchor", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 40, 20}},
        {"centre anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, {80, 90, 40, 20}},
        {"scaled per axis", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {60, 95, 80, 10}},
        {"negative scale mirrors in place", {100, 100}, {0.5f, 0.5f}, -1, 1, 0, {80, 90, 40, 20}},
        {"a quarter turn swaps the sides", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, {90, 80, 20, 40}},
        {"clockwise about the bottom-left corner", {0, 0}, {0, 0}, 1, 1, 90, {0, -40, 20, 40}},
        {"an eighth of a turn", {0, 0}, {0.5f, 0.5f}, 1, 1, 45, {-21.2132f, -21.2132f, 42.4264f, 42.4264f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node per case, so no transform is carried over from the case before.
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(40, 20));
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectRect(node->getBoundingBox(), c.box);
    }
}

// Angles count clockwise while y points up, so a quarter turn takes (10, 0) to (0, -10). The
// opposite sign convention would give +10.
TEST_F(NodeTest, ClockwiseRotationTurnsTheXAxisDownwards) {
    engine::Node* node = engine::Node::create();
    node->setRotation(90);
    const Point2D tip = node->convertToWorldSpace(Point2D(10, 0));
    EXPECT_NEAR(tip.x, 0, 1e-4f);
    EXPECT_NEAR(tip.y, -10, 1e-4f);
}

TEST_F(NodeTest, ChildrenInheritTheTransformAndPointsConvertBothWays) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setRotation(30);
    engine::Node* child = engine::Node::create();
    child->setPosition(10, 5);
    // Unequal scales on the child show up a mix-up of its axes, which an even scale would hide.
    child->setScale(0.5f, 3);
    parent->addChild(child);
    struct Case {
        Point2D local;
    } cases[] = {{{0, 0}}, {{1, 1}}, {{-7.5f, 12}}, {{300, -40}}};
    for (const Case& c : cases) {
        const Point2D world = child->convertToWorldSpace(c.local);
        // The same point by the long way: first into the parent's space through the child's own
        // transform, then on to the world. Both ways must agree if the parent's transform is
        // applied last.
        const Point2D viaParent =
            parent->convertToWorldSpace(child->getNodeToParentTransform().apply(c.local));
        EXPECT_NEAR(world.x, viaParent.x, 1e-3f);
        EXPECT_NEAR(world.y, viaParent.y, 1e-3f);
        const Point2D back = child->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
    // The child's origin lies 2 x (10, 5) from the parent's, turned 30 degrees clockwise.
    const Point2D origin = child->convertToWorldSpace(Point2D());
    const float radians = 30 * 3.14159265f / 180;
    // With cos 30 = 0.8660 and sin 30 = 0.5, x is 100 + 2 x (8.660 + 2.5) = 122.32 and y is 50 + 2
    // x (-5 + 4.330) = 48.66. The child's own scale plays no part, since it leaves its origin in
    // place.
    EXPECT_NEAR(origin.x, 100 + 2 * (10 * std::cos(radians) + 5 * std::sin(radians)), 1e-3f);
    EXPECT_NEAR(origin.y, 50 + 2 * (-10 * std::sin(radians) + 5 * std::cos(radians)), 1e-3f);
}

// Joins the names in the order the parent stores its children, so that one string shows the whole
// order.
std::string namesOf(const engine::Node* parent) {
    std::string names;
    for (const engine::Node* child : parent->getChildren()) names += child->getName();
    return names;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    engine::Node* parent = engine::Node::create();
    struct Add {
        const char* name;
        int z;
    } adds[] = {{"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}, {"f", 2}, {"g", 0}};
    for (const Add& add : adds) {
        engine::Node* child = engine::Node::create();
        child->setName(add.name);
        parent->addChild(child, add.z);
    }
    // The groups are b and e at -1, then a, d and g at 0, then c and f at 2, each in the order
    // they were added.
    EXPECT_EQ(namesOf(parent), "beadgcf");
    parent->getChildByName("a")->setLocalZOrder(5);
    EXPECT_EQ(namesOf(parent), "bedgcfa");
    // Back at 0, a stands before d and g again. Ties therefore go by the order of adding, not by
    // when the z-order last changed.
    parent->getChildByName("a")->setLocalZOrder(0);
    EXPECT_EQ(namesOf(parent), "beadgcf");

    std::string walked;
    parent->setName("P");
    // Children with a negative z come before their parent, so they are drawn behind it; those at 0
    // and above follow it.
    parent->walkInDrawOrder([&walked](engine::Node* node) { walked += node->getName(); });
    EXPECT_EQ(walked, "bePadgcf");
}

TEST_F(NodeTest, TagsFindAndRemoveChildren) {
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), child);
    parent->removeChildByTag(42);
    // The child can still be asked for its parent after the removal because the autorelease pool
    // has not been drained and still holds it.
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, EntryRunsTheNodesOwnStepThenItsChildrenAndSoDoesExit) {
    LoggingNode* root = LoggingNode::create("root", &log);
    LoggingNode* a = LoggingNode::create("a", &log);
    LoggingNode* b = LoggingNode::create("b", &log);
    a->addChild(LoggingNode::create("a1", &log));
    root->addChild(a);
    // Added last but with z -1, so b must enter and leave before a. This tells child order apart
    // from the order of adding.
    root->addChild(b, -1);
    // The root has no parent to own it, so the test holds a reference itself and gives it back
    // below.
    root->retain();
    root->onEnter();
    EXPECT_EQ(log, (Log{"enter root", "enter b", "enter a", "enter a1"}));
    EXPECT_TRUE(a->getChildren()[0]->isRunning());
    log.clear();
    root->onExit();
    EXPECT_EQ(log, (Log{"exit root", "exit b", "exit a", "exit a1"}));
    EXPECT_FALSE(a->getChildren()[0]->isRunning());
    root->release();
    // Logging nodes also write to the log when destroyed, so the pool is drained here, while the
    // log still exists.
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, AddingToARunningParentEntersAndRemovingLeavesAndCleansUp) {
    engine::Scene* scene = runScene();
    LoggingNode* child = LoggingNode::create("child", &log);
    child->addChild(LoggingNode::create("grandchild", &log));
    // The actions start before the child is on the stage, on the child and on the grandchild, so
    // that the cleanup below is seen to reach the whole subtree.
    child->runAction(engine::MoveBy::create(1, Point2D(1, 0)));
    child->getChildren()[0]->runAction(engine::MoveBy::create(1, Point2D(1, 0)));
    scene->addChild(child);
    EXPECT_EQ(log, (Log{"enter child", "enter grandchild"}));
    log.clear();
    // Keeps the child alive past its removal, since the checks after it still read the child and
    // its own child.
    child->retain();
    scene->removeChild(child, true);
    EXPECT_EQ(log, (Log{"exit child", "exit grandchild"}));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getChildren()[0]->getNumberOfRunningActions(), 0u);
    child->release();
}

// The move covers 30 units in half a second, which is 30 frames, so one unit per frame. After 15
// frames the node is at 15, the 30 frames off the stage add nothing, and 15 more bring it to 30.
TEST_F(NodeTest, RemovingWithoutCleanupKeepsTheActionsForTheNextEntry) {
    engine::Scene* scene = runScene();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    node->runAction(engine::MoveBy::create(0.5f, Point2D(30, 0)));
    // Between removal and the next adding no parent holds the node, so this reference has to.
    node->retain();
    frames(15);
    scene->removeChild(node, false);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3f);
    scene->addChild(node);
    frames(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    node->release();
}

// A node that, on entering, removes one sibling and adds another.
class MeddlingNode : public engine::Node {
public:
    // The constructor is private, so this is the way to make one. The result of init() goes to
    // finishCreate together with the new node.
    static MeddlingNode* create(engine::Node* victim, Log* log) {
        auto* node = new MeddlingNode(victim, log);
        return engine::finishCreate(node, node->init());
    }
    void onEnter() override {
        // The base step comes first, so this node is already running when it changes its siblings.
        // All this happens while the parent is still taking its children onto the stage.
        Node::onEnter();
        getParent()->removeChild(victim_);
        getParent()->addChild(LoggingNode::create("newcomer", log_));
    }

private:
    MeddlingNode(engine::Node* victim, Log* log) : victim_(victim), log_(log) {}
    // Not retained: the pointer is good for the removal because the parent still holds the victim
    // at that moment.
    engine::Node* victim_;
    Log* log_;
};

TEST_F(NodeTest, ChildrenMayChangeTheirSiblingsWhileEnteringTheStage) {
    engine::Node* root = engine::Node::create();
    LoggingNode* victim = LoggingNode::create("victim", &log);
    // Equal z-orders keep the order of adding, so the meddler enters first, before the victim has
    // had its turn.
    root->addChild(MeddlingNode::create(victim, &log));
    root->addChild(victim);
    root->addChild(LoggingNode::create("last", &log));
    root->onEnter();
    // The removed sibling never enters; the newcomer enters once, when it is added.
    EXPECT_EQ(log, (Log{"enter newcomer", "enter last"}));
    // Three children, less the victim, plus the newcomer.
    EXPECT_EQ(root->getChildrenCount(), 3u);
    root->onExit();
    engine::AutoreleasePool::getInstance().drain();
}

// A new node belongs to the pool alone until something retains it. The parent's reference carries
// "kept" through the first drain, while "orphan" dies in it.
TEST_F(NodeTest, CreatedNodesLiveUntilThePoolDrainsAndParentsKeepTheirChildren) {
    engine::Node* parent = engine::Node::create();
    parent->retain();
    parent->addChild(LoggingNode::create("kept", &log));
    LoggingNode::create("orphan", &log);
    EXPECT_TRUE(log.empty());
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(log, (Log{"destroyed orphan"}));
    parent->removeAllChildren();
    // Removal does not destroy the child at once; it lives until the next drain, so code that is
    // still using it at that point keeps a valid pointer.
    EXPECT_EQ(log.size(), 1u);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(log, (Log{"destroyed orphan", "destroyed kept"}));
    parent->release();
}

// The copy holds references of its own. Once the drain has dropped the pool's, clearing one vector
// destroys nothing while the other still holds the nodes.
TEST_F(NodeTest, RetainingVectorHoldsWhatItContains) {
    engine::RetainingVector<engine::Node> held;
    held.pushBack(LoggingNode::create("first", &log));
    held.pushBack(LoggingNode::create("second", &log));
    engine::RetainingVector<engine::Node> copy = held;
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(log.empty());
    held.clear();
    EXPECT_TRUE(log.empty());
    // The last reference goes here, so the node is destroyed at once, without waiting for a drain.
    copy.erase(0);
    EXPECT_EQ(log, (Log{"destroyed first"}));
    copy.clear();
    EXPECT_EQ(log, (Log{"destroyed first", "destroyed second"}));
}

// Adding a child that already has a parent, or a node to itself, is ignored: the first parent
// keeps the child and no count changes.
TEST_F(NodeTest, AChildAddsToOneParentOnly) {
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    engine::Node* child = engine::Node::create();
    first->addChild(child);
    second->addChild(child);
    first->addChild(first);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(first->getChildrenCount(), 1u);
}

// A node whose init() succeeds or fails as asked, counting the live instances.
class InitNode : public engine::Node {
public:
    // The counter belongs to the test and is only pointed to, so it must outlive every node,
    // including those the pool still holds.
    InitNode(bool succeeds, int* alive) : succeeds_(succeeds), alive_(alive) { ++*alive_; }
    ~InitNode() override { --*alive_; }
    bool init() override { return succeeds_; }

private:
    bool succeeds_;
    int* alive_;
};

TEST_F(NodeTest, CreatedObjectsAreInitialisedAndAutoreleasedAndFailuresLeaveNothing) {
    int alive = 0;
    // On failure the caller gets null and the instance is already gone, without a drain.
    EXPECT_EQ(engine::createObject<InitNode>(false, &alive), nullptr);
    EXPECT_EQ(alive, 0) << "a node whose init() failed must be destroyed";

    InitNode* node = engine::createObject<InitNode>(true, &alive);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(node));
    // From here on node dangles, so only the counter is read.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(alive, 0) << "the pool holds the only reference of a new object";
}

}  // namespace
}  // namespace enginetest
