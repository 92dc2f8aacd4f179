// Runs every node's actions while the node is on the stage.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (action == nullptr || target == nullptr) return;
    action->retain();
    entries_.push_back(Entry{action, target, false});
    action->startWithTarget(target);
}

bool ActionManager::removeEntry(size_t index) {
    Entry& entry = entries_[index];
    if (entry.removed) return false;
    entry.removed = true;
    entry.action->stop();
    return true;
}

void ActionManager::purgeRemoved() {
    if (updating_) return;
    // Most frames remove nothing: no partition (and no buffer for it) then.
    if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; })) return;
    std::vector<Action*> released;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    for (auto it = keep; it != entries_.end(); ++it) released.push_back(it->action);
    entries_.erase(keep, entries_.end());
    // Released last: an action's destructor may drop nodes whose destructors come back here.
    for (Action* action : released) action->release();
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action && removeEntry(i)) break;
    }
    purgeRemoved();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    bool any = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target == target && removeEntry(i)) any = true;
    }
    if (any) purgeRemoved();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.target == target && !entry.removed && entry.action->getTag() == tag && removeEntry(i))
            break;
    }
    purgeRemoved();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_) {
        if (entry.target == target && !entry.removed && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return e.target == target && !e.removed;
    }));
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Entries are re-read by index: a callback may add entries (which wait for the next frame) or mark
        // this one removed, when its node is stopped or destroyed.
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        Action* action = entries_[i].action;
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) removeEntry(i);
    }
    updating_ = false;
    purgeRemoved();
}

}  // namespace engine
