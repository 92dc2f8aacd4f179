// A star on the board: the picture of its colour, its cell, the selection marker and hop, the moves to
// a cell, the end-of-level blink and the return to rest.
#pragma once

#include "engine/core/Geometry.h"
#include "framework/BaseSprite.h"
#include "glimmo/StarModel.h"

class GameStarSprite : public BaseSprite {
public:
    static GameStarSprite* create(StarModel* model);

    void setStarModel(StarModel* model) { starModel = model; }
    StarModel* getStarModel() const { return starModel; }
    int getRowIndex() const;
    void setRowIndex(int row);
    int getColumnIndex() const;
    void setColumnIndex(int column);

    void setSelected(bool isSelected);
    bool isSelected() const { return selected; }
    BaseSprite* getSelectionMarker() const { return selectionMarker; }
    void startSelectedAction();
    // The glide after a pop: 0.15 s, no delay.
    void moveToTargetPosition(engine::Point2D target);
    // Waits delay seconds, then moves linearly to target in duration seconds.
    void moveToTargetPosition(engine::Point2D target, float duration, float delay);
    void startBlink();
    // Stops every running action and returns to the rest scale, leaving the star where it is.
    void stopCustomAction();

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    explicit GameStarSprite(StarModel* model);

private:
    StarModel* starModel = nullptr;
    bool selected = false;
    BaseSprite* selectionMarker = nullptr;
};
