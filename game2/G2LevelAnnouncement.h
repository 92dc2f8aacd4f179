// The announcement at the start of a number-path level: the target, then the steps fly in from the right,
// wait, and fly out to the left; when both are gone the board is built.
#pragma once

#include <functional>

namespace engine {
class Label;
class Node;
}  // namespace engine

class G2LevelAnnouncement {
public:
    // Makes the two labels under parent at z the first time, fills them and starts the flight; `finished`
    // runs once both have flown out. A flight still running is stopped first.
    void start(engine::Node* parent, int z, int target, int maxSteps, std::function<void()> finished);
    void stop();

private:
    void flyTargetIn();
    void flyStepsIn();
    void flyTargetOut();
    void flyStepsOut();

    engine::Label* targetTipLabel = nullptr;
    engine::Label* stepTipLabel = nullptr;
    std::function<void()> onFinished;
};
