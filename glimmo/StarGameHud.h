// The star game's heads-up display: the level, the best score and the target with their captions, the
// pause and sound buttons, the score and the line that tells what the selected group is worth.
#pragma once

namespace engine {
class Label;
class Node;
struct Point2D;
}  // namespace engine

class BaseSprite;
class MusicSprite;

class StarGameHud {
public:
    // The numbers the display shows.
    struct Numbers {
        int level = 0;
        int maxScore = 0;
        int target = 0;
        int score = 0;
    };

    // Makes the labels and buttons under parent the first time, then lays them out and shows the numbers.
    void build(engine::Node* parent, const Numbers& numbers);
    void showMaxScore(int maxScore);
    void showScore(int score);
    void showLevel(int level);
    void showTarget(int target);
    // "n stars, p points" popping up under the score, then fading.
    void showGroupWorth(int stars, int points);

    BaseSprite* pauseButton() const { return pauseSprite; }
    MusicSprite* musicButton() const { return musicSprite; }
    // Where the score sits: the per-star points fly there.
    engine::Point2D scorePosition() const;

private:
    // A caption and its value on one line: where the layout puts each (centres), before a value too wide
    // for its place moves it.
    struct Line {
        engine::Label* caption = nullptr;
        engine::Label* value = nullptr;
        float captionX = 0;
        float valueX = 0;
        float y = 0;
        float rightLimit = 0;  // where the line must end: the screen's edge, or what is right of it
    };
    // Shows the line's value at its place, or right of the caption when it would touch it there.
    static void placeValue(Line& line);

    Line levelLine, maxScoreLine, targetLine;
    engine::Label* levelCaptionLabel = nullptr;
    engine::Label* levelValueLabel = nullptr;
    engine::Label* maxScoreCaptionLabel = nullptr;
    engine::Label* maxScoreValueLabel = nullptr;
    engine::Label* targetCaptionLabel = nullptr;
    engine::Label* targetValueLabel = nullptr;
    BaseSprite* pauseSprite = nullptr;
    engine::Label* scoreLabel = nullptr;
    MusicSprite* musicSprite = nullptr;
    engine::Label* popInfoLabel = nullptr;
};
