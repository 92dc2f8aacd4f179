// The keypad on which the player types the n of an n-tile: twelve keys, the entry and its frame.
#pragma once

#include <string>

#include "engine/core/RetainingVector.h"
#include "engine/nodes/Label.h"
#include "game2/G2NValueTileSprite.h"
#include "game2/G2OverlayLayer.h"

class G2NValueSelectorLayer : public G2OverlayLayer {
public:
    static G2NValueSelectorLayer* create();

    void onEnter() override;
    void startShowNSelectorUI(float dt);
    void initSelectorUILayout();
    void initInputValueLayoutUI();
    void startShowUIAction();
    void onNValueTileTouched(G2NValueTileSprite* key);
    // Takes text as the entry when it has at most two characters; shows the entry in every case.
    void setInputValue(std::string text);
    void setInputValueTitle();
    void sendMessageSchedule(float dt);
    std::string getNValueTileResources(NValueGameTileType kind) const;
    const std::string& getInputValue() const { return inputValue; }

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2NValueSelectorLayer() = default;

    std::vector<Button> buttons() override;
    const char* spokenTitleKey() const override { return "game2/nvalue/n_value_selector_title.png"; }
    // The first key in creation order whose box holds the point.
    G2BaseSprite* buttonAt(const engine::Point2D& point) override;
    void onButtonReleased(G2BaseSprite* button) override;

private:
    engine::RetainingVector<G2NValueTileSprite> nValueTileSprites;
    G2BaseSprite* titleSprite = nullptr;
    G2BaseSprite* valueBoxSprite = nullptr;
    engine::Label* inputValueLabel = nullptr;
    std::string inputValue = "0";
};
