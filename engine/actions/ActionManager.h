// Runs the actions of every node, in the order they were started, while their node is on the stage.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // One frame. Actions added or removed during the frame are safe; removed ones are not stepped again.
    void update(float dt);

private:
    // Marks the entry removed and stops its action; returns whether it was live.
    bool removeEntry(size_t index);
    // Releases removed entries, unless update() is walking the list.
    void purgeRemoved();

    struct Entry {
        Action* action;
        Node* target;
        bool removed;
    };
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
