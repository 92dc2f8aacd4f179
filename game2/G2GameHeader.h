// The number-path board's header: the target and the steps with their titles, the chances left and the
// pause button, as children of the board's layer.
#pragma once

namespace engine {
class Label;
class Node;
}  // namespace engine

class G2BaseSprite;

class G2GameHeader {
public:
    // The font of the board's texts.
    static constexpr const char* kFont = "game2/fonts/minijz.ttf";

    // Makes the labels and the pause button the first time (later calls lay them out again) and places
    // them along the top of the screen.
    void build(engine::Node* parent, int z);
    // The level's target value after the target title.
    void showTarget(int target);
    // "steps left/steps" after the steps title; nothing changes for a negative count.
    void showSteps(int stepsLeft, int maxSteps);
    void showChances(int chances);
    G2BaseSprite* pauseButton() const { return pauseSprite; }

private:
    // Puts the target value after the target title: centred at the title's right edge + the width of
    // the text it shows now.
    void placeTargetValue();

    engine::Label* targetTitleLabel = nullptr;
    engine::Label* stepTitleLabel = nullptr;
    engine::Label* targetValueLabel = nullptr;
    engine::Label* stepValueLabel = nullptr;
    engine::Label* chanceValueLabel = nullptr;
    G2BaseSprite* pauseSprite = nullptr;
};
