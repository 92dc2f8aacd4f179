// The star board on screen: deals or rebuilds a level's stars, drops them in, finds and pops groups
// with particles, closes up the board, clears the remaining stars for the bonus and saves the board.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RetainingVector.h"
#include "engine/nodes/Semantics.h"
#include "framework/BaseLayer.h"
#include "framework/BasePresenter.h"
#include "glimmo/GameStarSprite.h"
#include "glimmo/StarModel.h"

class StarInstantiatePresenter : public BasePresenter {
public:
    explicit StarInstantiatePresenter(BaseLayer* gameLayer);

    void starLayoutStar(std::string savedStars);
    std::vector<StarModel*> instantiateStars(std::string savedStars);
    // The random deal; the argument is not used.
    std::vector<StarModel*> instantiateStar(int unused);
    std::vector<StarModel*> instantiateStar(std::string savedStars);
    void moveStar();
    void reLayoutStar();
    bool isStarSelected(engine::Point2D location);
    bool selectStarSprites();
    void unSelectStarSprites();
    GameStarSprite* getStarSprite(int row, int column);
    void searchStarSprite(StarType colour);
    std::vector<GameStarSprite*> getLevelStarSprites() const { return levelStars.items(); }
    std::vector<GameStarSprite*> getLevelSelectedStarSprites() const { return selectedStars.items(); }
    GameStarSprite* getSelectingStarSprite() const { return selectingStarSprite; }
    bool isGameOver();
    void starBlink();
    bool calculateExtraPoints(bool all);
    void showStarPopParticle(engine::Point2D position, StarType colour);
    // A random deal as a saved-board string, nothing laid out.
    std::string dealStars();
    void saveLastStars();
    void clearSprites();
    GameStarSprite* getChangeColorStarSprite(engine::Point2D location, bool unused);
    // Stops whatever moves the star and glides it to the centre of its cell.
    void moveStarHome(GameStarSprite* star);

    // The centre of a cell in the game layer.
    static engine::Point2D cellCentre(int row, int column);
    // The board's 100 cells as a player who does not see them hears them (row 0 at the top), each with
    // its box in the game layer, empty ones too; and the box of the whole board.
    std::vector<engine::SemanticCell> semanticCells() const;
    static engine::Rect boardBox();

protected:
    ~StarInstantiatePresenter() override;

private:
    std::vector<StarModel*> boardModels() const;
    // Takes a star off the board with its particles, dropping every reference to it.
    void removeStar(GameStarSprite* star);

    engine::RetainingVector<StarModel> models;
    engine::RetainingVector<GameStarSprite> levelStars;
    engine::RetainingVector<GameStarSprite> selectedStars;
    engine::RetainingVector<GameStarSprite> searchQueue;
    BaseLayer* layer = nullptr;
    GameStarSprite* selectingStarSprite = nullptr;
};
