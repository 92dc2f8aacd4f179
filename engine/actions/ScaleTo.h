// Scales a node from its scale at the start to the given scale (uniform or per axis).
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

private:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

}  // namespace engine
