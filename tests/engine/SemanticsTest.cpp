// What the collector offers a player who does not see the screen: only what is drawn, what a shown dialog
// holds, what lies in the window, in reading order, with boxes a tap at whose centre lands on the node;
// ids that last as long as their node; a version that moves only when the list does; announcements
// handed over once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItemLabel.h"
#include "engine/nodes/Semantics.h"

namespace enginetest {
namespace {

using engine::Rect;
using engine::SemanticItem;
using engine::SemanticRole;
using engine::Semantics;

// The area items are clipped to. Its origin is the bottom left corner with y growing upwards, so a
// larger y is nearer the top and is read earlier.
const engine::Size kWindow(480, 800);

// Gives each test a running scene and semantics state free of what an earlier test left, such as
// announcements not yet taken.
class SemanticsTest : public EngineFixture {
protected:
    // The base fixture is set up first, the semantics state is cleared next, and the scene starts
    // last, so it begins from the cleared state. TearDown clears the state again before the base
    // fixture goes.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::resetSemanticsState();
        scene = runScene();
    }
    void TearDown() override {
        engine::resetSemanticsState();
        EngineFixture::TearDown();
    }

    // A plain node of the given box (in its parent's space) under parent, marked with role and name.
    engine::Node* add(engine::Node* parent, const Rect& box, SemanticRole role, const std::string& name) {
        engine::Node* node = engine::Node::create();
        // The origin of the box serves as the position, so the box's lower left corner lands there
        // in the parent's space. The expected coordinates in the tests below count on this.
        node->setPosition(box.origin);
        node->setContentSize(box.size);
        Semantics meaning;
        meaning.role = role;
        meaning.name = name;
        node->setSemantics(meaning);
        parent->addChild(node);
        return node;
    }

    // Collects anew on each call and keeps the order of the list, so comparing the result checks
    // both which items are offered and the order they are read in.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const SemanticItem& item : engine::collectSemantics(scene, kWindow)) out.push_back(item.name);
        return out;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(SemanticsTest, OnlyNodesDrawnNowAreOffered) {
    engine::Node* hiddenParent = engine::Node::create();
    scene->addChild(hiddenParent);
    // This node is itself visible; it must be left out purely because its parent is hidden.
    add(hiddenParent, Rect(10, 10, 50, 50), SemanticRole::Button, "under a hidden parent");
    hiddenParent->setVisible(false);
    engine::Node* hidden = add(scene, Rect(10, 100, 50, 50), SemanticRole::Button, "hidden");
    hidden->setVisible(false);
    // A node faded out is not seen, though what it holds may be.
    engine::Node* faded = add(scene, Rect(10, 200, 50, 50), SemanticRole::Button, "faded");
    faded->setOpacity(0);
    // Its origin (0, 0) lies at (10, 200) in the window, which is lower than "shown" at y 300, so
    // it is read second.
    add(faded, Rect(0, 0, 20, 20), SemanticRole::Button, "in a faded node");
    add(scene, Rect(10, 300, 50, 50), SemanticRole::Button, "shown");
    add(scene, Rect(10, 400, 0, 50), SemanticRole::Button, "no area");
    EXPECT_EQ(names(), (std::vector<std::string>{"shown", "in a faded node"}));

    // Showing the parent is enough to bring the child back. At y 10 it is the lowest item and
    // comes last.
    hiddenParent->setVisible(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"shown", "in a faded node", "under a hidden parent"}));
}

TEST_F(SemanticsTest, AShownDialogHoldsThePlayer) {
    add(scene, Rect(0, 700, 100, 50), SemanticRole::Button, "beneath");
    engine::Node* dialog = add(scene, Rect(0, 0, 480, 800), SemanticRole::Dialog, "Paused");
    add(dialog, Rect(100, 100, 100, 50), SemanticRole::Button, "Menu");
    add(dialog, Rect(100, 300, 100, 50), SemanticRole::Button, "Resume");
    // Drawn over the dialog from outside it: it takes no touch while the dialog is there.
    add(scene, Rect(0, 750, 100, 50), SemanticRole::Button, "over it");
    // The dialog itself leads the list, followed by its own buttons from the top down: Resume at y
    // 300, then Menu at y 100. The buttons outside it are dropped, whether drawn before or after
    // it.
    EXPECT_EQ(names(), (std::vector<std::string>{"Paused", "Resume", "Menu"}));

    dialog->setVisible(false);
    // Hiding the dialog removes its buttons along with it and releases the rest of the scene, read
    // from y 750 down to y 700.
    EXPECT_EQ(names(), (std::vector<std::string>{"over it", "beneath"}));

    // Of two dialogs the one drawn last holds the player.
    dialog->setVisible(true);
    // It covers the same box as the first dialog and is added later, so drawing order alone
    // decides between them.
    engine::Node* second = add(scene, Rect(0, 0, 480, 800), SemanticRole::Dialog, "Game Over");
    add(second, Rect(100, 100, 100, 50), SemanticRole::Button, "Restart");
    EXPECT_EQ(names(), (std::vector<std::string>{"Game Over", "Restart"}));
}

TEST_F(SemanticsTest, BoxesAreInTouchCoordinatesInsideTheWindow) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    scene->addChild(parent);
    add(parent, Rect(10, 20, 30, 40), SemanticRole::Button, "scaled");
    add(scene, Rect(-40, 10, 100, 50), SemanticRole::Button, "partly out");
    // Its left edge at 500 is past the window's width of 480, so nothing of it remains after
    // clipping and it is dropped. The next one ends at y -10, below the bottom edge.
    add(scene, Rect(500, 10, 100, 50), SemanticRole::Button, "right of the window");
    add(scene, Rect(10, -60, 100, 50), SemanticRole::Button, "below the window");

    const std::vector<SemanticItem> items = engine::collectSemantics(scene, kWindow);
    // Two of the four remain. ASSERT stops the test here if the count is wrong, as the lines below
    // index into the list.
    ASSERT_EQ(items.size(), 2u);
    const SemanticItem& scaled = items[0];
    EXPECT_EQ(scaled.name, "scaled");
    // Position and scale of the parent both apply: x is 100 + 2 * 10 = 120 and y is 200 + 2 * 20 =
    // 240, while the size doubles from 30 by 40 to 60 by 80.
    EXPECT_EQ(scaled.box.origin.x, 120);
    EXPECT_EQ(scaled.box.origin.y, 240);
    EXPECT_EQ(scaled.box.size.width, 60);
    EXPECT_EQ(scaled.box.size.height, 80);
    const SemanticItem& partly = items[1];
    EXPECT_EQ(partly.name, "partly out");
    // The node spans x from -40 to 60; cut at the window's left edge it keeps 0 to 60, so the box
    // starts at 0 and is 60 wide.
    EXPECT_EQ(partly.box.origin.x, 0);
    EXPECT_EQ(partly.box.size.width, 60);
    // Its centre still lies on the node.
    const Rect node(-40, 10, 100, 50);
    EXPECT_TRUE(node.containsPoint(engine::Point2D(partly.box.getMidX(), partly.box.getMidY())));
}

TEST_F(SemanticsTest, ItemsComeInReadingOrderWithAGridsCellsAfterIt) {
    // Drawn in an order unlike reading: the bottom line first, the right before the left.
    add(scene, Rect(300, 100, 100, 50), SemanticRole::Button, "bottom right");
    add(scene, Rect(20, 110, 100, 50), SemanticRole::Button, "bottom left");
    engine::Node* board = add(scene, Rect(40, 300, 200, 200), SemanticRole::Grid, "board");
    // Works on a copy of the node's meaning, so the role and name set by add are kept when it is
    // handed back below.
    Semantics grid = *board->getSemantics();
    // On a grid, row and column hold how many there are; on a cell they hold its place, counted
    // from 0 at the top left.
    grid.row = 2;
    grid.column = 2;
    // The cells come from a function instead of a stored list. Their boxes are in the board's own
    // space, where y grows upwards, so row 0 has the larger y of 100.
    grid.cells = [] {
        // Given in any order: listed row by row from the top.
        return std::vector<engine::SemanticCell>{{"d", 1, 1, Rect(100, 0, 100, 100)},
                                                 {"a", 0, 0, Rect(0, 100, 100, 100)},
                                                 {"c", 1, 0, Rect(0, 0, 100, 100)},
                                                 {"b", 0, 1, Rect(100, 100, 100, 100)}};
    };
    board->setSemantics(grid);
    add(scene, Rect(300, 700, 100, 50), SemanticRole::Button, "top right");
    // Ten lower than "top right", yet expected before it: items at nearly the same height form one
    // line, read from left to right. Sorting by y alone would put the right one first.
    add(scene, Rect(20, 690, 100, 50), SemanticRole::Button, "top left");
    EXPECT_EQ(names(), (std::vector<std::string>{"top left", "top right", "board", "a", "b", "c", "d",
                                                 "bottom left", "bottom right"}));

    const std::vector<SemanticItem> items = engine::collectSemantics(scene, kWindow);
    const SemanticItem& gridItem = items[2];
    EXPECT_EQ(gridItem.role, SemanticRole::Grid);
    EXPECT_EQ(gridItem.row, 2);
    EXPECT_EQ(gridItem.column, 2);
    // Items 3 to 6 are the four cells. Each names its grid by id and has an id different from the
    // grid's own.
    for (size_t i = 3; i < 7; ++i) {
        EXPECT_EQ(items[i].role, SemanticRole::Cell);
        EXPECT_EQ(items[i].grid, gridItem.id);
        EXPECT_NE(items[i].id, gridItem.id);
    }
    // A cell's box is in touch coordinates too.
    EXPECT_EQ(items[3].box.origin.x, 40);
    // Cell "a" lies at (0, 100) within the board at (40, 300), which gives (40, 400) in the
    // window.
    EXPECT_EQ(items[3].box.origin.y, 400);
}

TEST_F(SemanticsTest, AButtonWithoutANameTakesItsText) {
    engine::Label* label = engine::Label::createWithSystemFont("New Game", "", 20);
    // No semantics are set on the item here: the button role and the name must both come from the
    // menu item and its label.
    engine::MenuItemLabel* item = engine::MenuItemLabel::create(label, [](engine::Ref*) {});
    item->setPosition(240, 400);
    // The test's text measure gives no size; the item's box is what a tap meets.
    item->setContentSize(engine::Size(120, 30));
    scene->addChild(item);
    const std::vector<SemanticItem> items = engine::collectSemantics(scene, kWindow);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].role, SemanticRole::Button);
    EXPECT_EQ(items[0].name, "New Game");
    // Changing the label is enough. The text is looked up at collection, so the next list has the
    // new name without any call on the item.
    label->setString("Quit");
    EXPECT_EQ(names(), std::vector<std::string>{"Quit"});
}

// An id is positive and differs between nodes. It outlives a change of name or state, reads 0 once
// the semantics are cleared, and is not given back when they are set again.
TEST_F(SemanticsTest, IdsLastAsLongAsTheirNode) {
    engine::Node* a = add(scene, Rect(0, 0, 50, 50), SemanticRole::Button, "a");
    engine::Node* b = add(scene, Rect(100, 0, 50, 50), SemanticRole::Button, "b");
    const int idA = a->getSemanticsId();
    EXPECT_GT(idA, 0);
    EXPECT_NE(idA, b->getSemanticsId());
    Semantics renamed = *a->getSemantics();
    renamed.name = "renamed";
    renamed.disabled = true;
    a->setSemantics(renamed);
    EXPECT_EQ(a->getSemanticsId(), idA);
    EXPECT_EQ(a->getSemantics()->name, "renamed");

    engine::Node* board = add(scene, Rect(0, 300, 100, 100), SemanticRole::Grid, "board");
    Semantics grid = *board->getSemantics();
    std::string shown = "empty";
    // Captures the string by reference, so assigning to it changes the cell's name at the next
    // collection with no new setSemantics call.
    grid.cells = [&shown] { return std::vector<engine::SemanticCell>{{shown, 0, 0, Rect(0, 0, 100, 100)}}; };
    board->setSemantics(grid);
    // Gives the id of the first cell in a fresh list, or 0 if there is none. The scene has a
    // single cell, so the first is the one meant.
    auto cellId = [&] {
        for (const SemanticItem& item : engine::collectSemantics(scene, kWindow))
            if (item.role == SemanticRole::Cell) return item.id;
        return 0;
    };
    const int firstCell = cellId();
    shown = "red heart";
    // The cell keeps its grid, row and column while its name changes, and the id must stay with
    // it.
    EXPECT_EQ(cellId(), firstCell);

    a->clearSemantics();
    EXPECT_EQ(a->getSemantics(), nullptr);
    EXPECT_EQ(a->getSemanticsId(), 0);
    a->setSemantics(renamed);
    EXPECT_NE(a->getSemanticsId(), idA);
    // Node ids and cell ids must not collide either, since both appear in the same list.
    EXPECT_NE(a->getSemanticsId(), firstCell);
}

TEST_F(SemanticsTest, TheVersionGrowsWhenTheListChangesAndOnlyThen) {
    engine::Node* a = add(scene, Rect(0, 0, 50, 50), SemanticRole::Button, "a");
    const int first = engine::semanticsNow().version;
    EXPECT_EQ(engine::semanticsNow().version, first);
    // Frames passing with nothing altered must not move the version.
    frames(3);
    EXPECT_EQ(engine::semanticsNow().version, first);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on one another and must run in this order: "greyed" repeats the renamed
    // meaning with a single flag turned over, so that flag alone must count, and "shown" has an
    // effect only because "hidden" came before.
    std::vector<Change> changes = {
        {"a name",
         [&] {
             a->setSemantics({SemanticRole::Button, "b", -1, -1, false, Rect(), nullptr, nullptr});
         }},
        {"a move", [&] { a->setPosition(10, 0); }},
        {"greyed",
         [&] {
             a->setSemantics({SemanticRole::Button, "b", -1, -1, true, Rect(), nullptr, nullptr});
         }},
        {"hidden", [&] { a->setVisible(false); }},
        {"shown", [&] { a->setVisible(true); }},
        {"a new item", [&] { add(scene, Rect(100, 0, 50, 50), SemanticRole::Button, "c"); }},
    };
    int version = first;
    for (const Change& change : changes) {
        change.apply();
        const int after = engine::semanticsNow().version;
        EXPECT_GT(after, version) << change.what;
        // Asking a second time shows that reading the list does not itself raise the version.
        EXPECT_EQ(engine::semanticsNow().version, after) << change.what;
        version = after;
    }
    // A change of what is not offered leaves it.
    a->setTag(7);
    // Drawing order decides which dialog holds the player, but there is no dialog here and the
    // reading order goes by place, so the list stays as it was.
    a->setLocalZOrder(3);
    EXPECT_EQ(engine::semanticsNow().version, version);
}

// semanticsNow takes no scene and follows the director's. Between replaceScene and the frames that
// carry it out, neither the old screen's button nor the new one's may be offered.
TEST_F(SemanticsTest, NothingIsOfferedWhileTheSceneChanges) {
    add(scene, Rect(0, 0, 50, 50), SemanticRole::Button, "a");
    EXPECT_EQ(engine::semanticsNow().items.size(), 1u);
    engine::Scene* next = engine::Scene::create();
    add(next, Rect(0, 0, 50, 50), SemanticRole::Button, "on the next screen");
    engine::Director::getInstance()->replaceScene(next);
    EXPECT_TRUE(engine::semanticsNow().items.empty());
    // The replacement takes effect as frames run; after two of them the new scene's button is
    // listed.
    frames(2);
    const engine::SemanticsSnapshot after = engine::semanticsNow();
    ASSERT_EQ(after.items.size(), 1u);
    EXPECT_EQ(after.items[0].name, "on the next screen");
}

TEST_F(SemanticsTest, AnnouncementsAreHandedOverOnceAndTheLastAreKept) {
    EXPECT_FALSE(engine::hasAnnouncements());
    engine::announce("Level 1");
    // An empty announcement is dropped, not stored as an empty entry, so two of these three are
    // handed over.
    engine::announce("");
    engine::announce("Target score 1000");
    EXPECT_TRUE(engine::hasAnnouncements());
    EXPECT_EQ(engine::takeAnnouncements(), (std::vector<std::string>{"Level 1", "Target score 1000"}));
    EXPECT_FALSE(engine::hasAnnouncements());
    EXPECT_TRUE(engine::takeAnnouncements().empty());

    // Five more than are kept, so the oldest five, "Score 0" to "Score 4", must give way. With a
    // limit of 10, for example, 15 would be said and "Score 5" to "Score 14" would remain.
    const size_t said = engine::kAnnouncementsKept + 5;
    for (size_t i = 0; i < said; ++i) engine::announce("Score " + std::to_string(i));
    const std::vector<std::string> kept = engine::takeAnnouncements();
    ASSERT_EQ(kept.size(), engine::kAnnouncementsKept);
    EXPECT_EQ(kept.front(), "Score 5");
    EXPECT_EQ(kept.back(), "Score " + std::to_string(said - 1));
}

}  // namespace
}  // namespace enginetest
