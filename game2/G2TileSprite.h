// A tile of the number-path grid, or the value tile that carries the number across it: its cell, its
// kind and the number it shows, which bounces when it changes.
#pragma once

#include <string>

#include "engine/nodes/Label.h"
#include "framework/G2BaseSprite.h"
#include "game2/GameTileType.h"

class G2TileSprite : public G2BaseSprite {
public:
    static G2TileSprite* create(const std::string& picture);

    void setLabelText(int value);
    void setLabelText(std::string text);
    void startTileTextAction();

    int getRowIndex() const { return rowIndex; }
    void setRowIndex(int row) { rowIndex = row; }
    int getColumnIndex() const { return columnIndex; }
    void setColumnIndex(int column) { columnIndex = column; }
    GameTileType getGameTileType() const { return gameTileType; }
    void setGameTileType(GameTileType kind) { gameTileType = kind; }
    engine::Label* getLabel() const { return label; }

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    explicit G2TileSprite(const std::string& picture) : G2BaseSprite(picture, "") {}

private:
    engine::Label* label = nullptr;
    int columnIndex = -1;
    int rowIndex = -1;
    GameTileType gameTileType = GameTileType::None;
};
