// The star board on screen.
#include "glimmo/StarInstantiatePresenter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/render/TextureCache.h"
#include "framework/ScaleUtil.h"
#include "framework/TextFormat.h"
#include "framework/VisibleRect.h"
#include "glimmo/GlimmoData.h"
#include "glimmo/StarBoardRules.h"
#include "glimmo/StarSpokenNames.h"

namespace {

// Keeps the board's star sprites in step with their models and turns taps into marked and popped
// groups. A deal or a saved string becomes models, the models become sprites, and the sprites drop
// in from above. Questions about the board go to a StarBoardRules built afresh from the models of
// the sprites in levelStars, so that list decides what is on the board. For a tap,
// isStarSelected() notes the star, then selectStarSprites() marks its group or, if the star is
// marked already, pops the group, renumbers the models and glides the remaining sprites home.
constexpr int kStarZ = 1;
constexpr int kParticleZ = 3;
constexpr float kBoardBottomDesign = 82.0f;
constexpr float kDropSeconds = 0.5f;
constexpr float kDropDelaySeconds = 0.2f;
constexpr float kDropRowDelaySeconds = 0.1f;
constexpr float kDropJitterSeconds = 0.1f;
constexpr int kDropJitterSteps = 3;

const char* const kParticlePicture = "glimmo/particle.png";
constexpr int kParticleCount = 10;
// The emitter bursts for a moment, then removes itself once its last particle has died.
constexpr float kParticleEmitSeconds = 0.1f;
constexpr float kParticleAngleDegrees = 90.0f;
constexpr float kParticleAngleVarDegrees = 100.0f;
constexpr float kParticleLifeSeconds = 3.0f;
// A particle sent straight up at the top speed of 500 (250 plus the variance) is stopped by this
// pull after 1 s, 250 units up, and falls for the rest of its life.
constexpr float kParticleGravity = -500.0f;
constexpr float kParticleSpeed = 250.0f;
constexpr float kParticleSpeedVar = 250.0f;
// At this rate the ten particles are out after about 0.01 s, well within the 0.1 s of emission.
constexpr float kParticleEmissionPerSecond = 1000.0f;

// The colours of the random deal, by lrand48() mod 5.
const StarType kDealColours[] = {StarType::Blue, StarType::Green, StarType::Purple, StarType::Red,
                                 StarType::Yellow};

struct ParticleColour {
    StarType type;
    engine::Color4F colour;
};

const ParticleColour kParticleColours[] = {
    {StarType::Red, {0.87f, 0.27f, 0.43f, 1.0f}},   {StarType::Blue, {0.27f, 0.75f, 1.0f, 1.0f}},
    {StarType::Yellow, {1.0f, 0.55f, 0.0f, 1.0f}},  {StarType::Green, {0.4f, 0.79f, 0.11f, 1.0f}},
    {StarType::Purple, {0.75f, 0.24f, 1.0f, 1.0f}},
};

// The spoken table's key for a star's colour and shape.
const char* starKey(StarType colour) {
    switch (colour) {
        case StarType::Red:
            return "star_red";
        case StarType::Blue:
            return "star_blue";
        case StarType::Yellow:
            return "star_yellow";
        case StarType::Green:
            return "star_green";
        case StarType::Purple:
            return "star_purple";
        case StarType::None:
            break;
    }
    return "cell_empty";
}

float cellSize() { return VisibleRect::getScreenSize().width / StarBoardRules::kColumns; }

float starScale(const GameStarSprite* star) { return ScaleUtil::toWidth(star, cellSize()); }

// A model's X is its row, counted upwards, and its Y is its column, counted to the right: the
// reverse of the screen's axes. closeUp() writes them back the same way round.
StarBoardRules::Cell cellOf(const StarModel* model) {
    return {model->getStarPositionX(), model->getStarPositionY()};
}

StarBoardRules rulesOf(const std::vector<StarModel*>& models) {
    StarBoardRules rules;
    for (const StarModel* model : models) {
        rules.set(model->getStarPositionX(), model->getStarPositionY(), model->getStarType());
    }
    return rules;
}

// Closes up the board the models form and renumbers the models that change cell.
void closeUp(const std::vector<StarModel*>& models) {
    std::vector<StarBoardRules::Move> moves = rulesOf(models).closeUp();
    // Find every moving model before renumbering, so a moved one is never met again at its new cell.
    std::vector<StarModel*> moving;
    for (const StarBoardRules::Move& move : moves) {
        auto found = std::find_if(models.begin(), models.end(),
                                  [&](const StarModel* model) { return cellOf(model) == move.from; });
        // The search result is used unchecked: the moves come from a board built from these same
        // models, so a model stands at the start of each move. Collecting in the order of the
        // moves makes moving[i] belong to moves[i] in the loop below.
        moving.push_back(*found);
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        moving[i]->setStarPositionX(moves[i].to.row);
        moving[i]->setStarPositionY(moves[i].to.column);
    }
}

}  // namespace

StarInstantiatePresenter::StarInstantiatePresenter(BaseLayer* gameLayer) : layer(gameLayer) {}

StarInstantiatePresenter::~StarInstantiatePresenter() = default;

// Row 0 is the bottom row, raised above the screen's edge by the scaled board margin. With ten
// columns, a width of 720 and a scale of 1, a cell is 72 wide, and row 2, column 3 has its centre
// at x 36 + 216 = 252 and y 36 + 144 + 82 = 262.
engine::Point2D StarInstantiatePresenter::cellCentre(int row, int column) {
    float cell = cellSize();
    return {cell / 2 + column * cell, cell / 2 + row * cell + kBoardBottomDesign * VisibleRect::getScaleX()};
}

// Goes by the sprites and not by the models member, which holds on to the models of popped stars
// until the next deal.
std::vector<StarModel*> StarInstantiatePresenter::boardModels() const {
    std::vector<StarModel*> result;
    result.reserve(levelStars.size());
    for (GameStarSprite* star : levelStars) result.push_back(star->getStarModel());
    return result;
}

// Adds to levelStars without emptying it, so an earlier board has to be taken off with
// clearSprites() first. A model that gets no sprite is left off the board, although the models
// member still holds it.
void StarInstantiatePresenter::starLayoutStar(std::string savedStars) {
    for (StarModel* model : instantiateStars(savedStars)) {
        GameStarSprite* star = GameStarSprite::create(model);
        if (star == nullptr) continue;
        float scale = starScale(star);
        star->setScale(scale);
        star->setOriginScale(scale, scale);
        star->setPosition(cellCentre(model->getStarPositionX(), model->getStarPositionY()));
        levelStars.pushBack(star);
    }
    for (size_t i = levelStars.size(); i > 0; --i) layer->addChild(levelStars.at(i - 1), kStarZ);
    // Has to come last, because moveStar() takes the positions set above as the places to fall to.
    moveStar();
}

std::vector<StarModel*> StarInstantiatePresenter::instantiateStars(std::string savedStars) {
    // Only a board exactly as the game writes it is played (a board saved empty, cleared by the last pop,
    // goes on to its bonus); anything else is no saved board, and the level is dealt afresh.
    if (StarBoardRules::isSavedString(savedStars)) return instantiateStar(savedStars);
    // The literal 0 picks the int overload, the random deal, and not the one that reads a string.
    return instantiateStar(0);
}

std::vector<StarModel*> StarInstantiatePresenter::instantiateStar(int /*unused*/) {
    models.clear();
    // The seed is the clock in whole seconds, so two deals made within the same second are
    // identical.
    srand48(static_cast<long>(engine::Clock::seconds()));
    for (int row = 0; row < StarBoardRules::kRows; ++row) {
        for (int column = 0; column < StarBoardRules::kColumns; ++column) {
            auto* model = new StarModel(kDealColours[lrand48() % 5], row, column);
            models.pushBack(model);
            // The vector keeps its own reference, so giving up the one from new leaves the vector
            // in charge of the model's life.
            model->release();
        }
    }
    return models.items();
}

std::vector<StarModel*> StarInstantiatePresenter::instantiateStar(std::string savedStars) {
    models.clear();
    std::vector<StarType> cells = StarBoardRules::parseSavedString(savedStars);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == StarType::None) continue;
        // The saved cells run row by row from the bottom: with ten columns, index 37 is row 3,
        // column 7. Empty cells get no model but still count in the index.
        int row = static_cast<int>(i) / StarBoardRules::kColumns;
        int column = static_cast<int>(i) % StarBoardRules::kColumns;
        auto* model = new StarModel(cells[i], row, column);
        models.pushBack(model);
        model->release();
    }
    return models.items();
}

void StarInstantiatePresenter::moveStar() {
    float height = VisibleRect::getScreenSize().height;
    for (size_t i = 0; i < levelStars.size(); ++i) {
        GameStarSprite* star = levelStars.at(i);
        // The present position is taken as the goal, so the stars must be resting in their cells
        // when this runs; in the middle of a fall, a wrong place would become the goal.
        engine::Point2D target = star->getPosition();
        star->setPosition(target.x, target.y + height);
        // The row part follows the star's place in the list, which is its board row only on a full
        // board. With ten columns, star 37 waits 0.2 + 0.3 s plus a random 0, 0.1 or 0.2 s, so
        // lower rows tend to land first.
        float delay = kDropDelaySeconds +
                      kDropRowDelaySeconds * static_cast<float>(i / StarBoardRules::kColumns) +
                      kDropJitterSeconds * static_cast<float>(lrand48() % kDropJitterSteps);
        star->moveToTargetPosition(target, kDropSeconds, delay);
    }
}

void StarInstantiatePresenter::moveStarHome(GameStarSprite* star) {
    // Moves add up, so a drop still pending or under way would carry the star past its new cell.
    star->stopAllActions();
    float scale = starScale(star);
    star->setScale(scale);
    // closeUp() renumbers only the models, so this relies on the sprite's row and column following
    // its model.
    star->moveToTargetPosition(cellCentre(star->getRowIndex(), star->getColumnIndex()));
}

void StarInstantiatePresenter::reLayoutStar() {
    for (GameStarSprite* star : levelStars) moveStarHome(star);
}

// Notes the first star whose box holds the point. A miss returns false but leaves the earlier pick
// in place, so the result has to be checked before selectStarSprites() is called.
bool StarInstantiatePresenter::isStarSelected(engine::Point2D location) {
    for (GameStarSprite* star : levelStars) {
        if (star->getBoundingBox().containsPoint(location)) {
            selectingStarSprite = star;
            return true;
        }
    }
    return false;
}

// Returns true only when a group was popped; marking a new group, or having no star picked, gives
// false. The caller can tell from this whether the board has changed.
bool StarInstantiatePresenter::selectStarSprites() {
    if (selectingStarSprite == nullptr) return false;
    if (!selectedStars.empty() && selectedStars.contains(selectingStarSprite)) {
        // removeStar() erases from selectedStars, so the loop needs a copy of its own. The copy
        // also keeps the sprites alive until the whole group is gone.
        engine::RetainingVector<GameStarSprite> group = selectedStars;
        for (GameStarSprite* star : group) removeStar(star);
        selectedStars.clear();
        selectingStarSprite = nullptr;
        closeUp(boardModels());
        reLayoutStar();
        return true;
    }
    // The old group must go before the search, because searchStarSprite() counts whatever is still
    // in selectedStars as part of the new group.
    unSelectStarSprites();
    searchQueue.pushBack(selectingStarSprite);
    searchStarSprite(selectingStarSprite->getStarModel()->getStarType());
    for (GameStarSprite* star : selectedStars) star->setSelected(true);
    return false;
}

void StarInstantiatePresenter::unSelectStarSprites() {
    for (GameStarSprite* star : selectedStars) star->setSelected(false);
    selectedStars.clear();
    searchQueue.clear();
}

engine::Rect StarInstantiatePresenter::boardBox() {
    const float cell = cellSize();
    const engine::Point2D bottomLeft = cellCentre(0, 0);
    return {bottomLeft.x - cell / 2, bottomLeft.y - cell / 2, cell * StarBoardRules::kColumns,
            cell * StarBoardRules::kRows};
}

std::vector<engine::SemanticCell> StarInstantiatePresenter::semanticCells() const {
    SpokenNames& names = StarSpokenNames::table();
    const std::string place = names.name("cell_place");
    const std::string selected = names.name("cell_selected");
    const float cell = cellSize();
    std::vector<engine::SemanticCell> cells;
    cells.reserve(StarBoardRules::kCells);
    for (int row = 0; row < StarBoardRules::kRows; ++row) {
        for (int column = 0; column < StarBoardRules::kColumns; ++column) {
            // The board counts its rows from the bottom; a player reads them from the top.
            const int boardRow = StarBoardRules::kRows - 1 - row;
            const GameStarSprite* star = nullptr;
            for (const GameStarSprite* candidate : levelStars) {
                if (candidate->getRowIndex() == boardRow && candidate->getColumnIndex() == column)
                    star = candidate;
            }
            std::string name =
                names.name(star != nullptr ? starKey(star->getStarModel()->getStarType()) : "cell_empty");
            name += TextFormat::fill(place, {row + 1, column + 1});
            if (star != nullptr && star->isSelected()) name += selected;
            // The box comes from the cell's numbers and not from the sprite's position, so a star
            // still falling is already reported in the cell it belongs to.
            const engine::Point2D centre = cellCentre(boardRow, column);
            cells.push_back({name, row, column, {centre.x - cell / 2, centre.y - cell / 2, cell, cell}});
        }
    }
    return cells;
}

GameStarSprite* StarInstantiatePresenter::getStarSprite(int row, int column) {
    for (GameStarSprite* star : levelStars) {
        if (star->getRowIndex() == row && star->getColumnIndex() == column) return star;
    }
    return nullptr;
}

// Translates the queued and the already selected sprites into cells, lets the rules extend the
// group, then turns the new cells back into sprites. The rules append to the group, so only
// entries from index known onwards are added; starting at 0 would add the earlier ones twice.
void StarInstantiatePresenter::searchStarSprite(StarType colour) {
    std::vector<StarBoardRules::Cell> queue;
    for (GameStarSprite* star : searchQueue) queue.push_back(cellOf(star->getStarModel()));
    searchQueue.clear();
    std::vector<StarBoardRules::Cell> group;
    for (GameStarSprite* star : selectedStars) group.push_back(cellOf(star->getStarModel()));
    size_t known = group.size();
    rulesOf(boardModels()).searchGroup(queue, colour, group);
    for (size_t i = known; i < group.size(); ++i)
        selectedStars.pushBack(getStarSprite(group[i].row, group[i].column));
}

bool StarInstantiatePresenter::isGameOver() { return rulesOf(boardModels()).isGameOver(); }

void StarInstantiatePresenter::starBlink() {
    for (GameStarSprite* star : levelStars) star->startBlink();
}

// With all set, takes every bonus star off at once and returns true even if there was none.
// Otherwise it takes one star per call and returns false once none is left, so a caller can repeat
// it until then. The board is not closed up in between.
bool StarInstantiatePresenter::calculateExtraPoints(bool all) {
    StarBoardRules rules = rulesOf(boardModels());
    while (std::optional<StarBoardRules::Cell> next = rules.nextBonusCell()) {
        // The rules are a copy made before the loop, so the cell is emptied here as well;
        // otherwise the same cell would be offered again after its sprite is gone.
        rules.set(next->row, next->column, StarType::None);
        removeStar(getStarSprite(next->row, next->column));
        if (!all) return true;
    }
    return all;
}

void StarInstantiatePresenter::removeStar(GameStarSprite* star) {
    // The erasing and removeChild() below may drop the last other references, so this one keeps
    // the star valid up to the release at the end. A caller without a reference of its own must
    // not touch the star afterwards.
    star->retain();
    showStarPopParticle(star->getPosition(), star->getStarModel()->getStarType());
    levelStars.eraseObject(star);
    selectedStars.eraseObject(star);
    searchQueue.eraseObject(star);
    if (selectingStarSprite == star) selectingStarSprite = nullptr;
    layer->removeChild(star, true);
    star->release();
}

void StarInstantiatePresenter::showStarPopParticle(engine::Point2D position, StarType colour) {
    engine::ParticleSystemQuad* particles =
        engine::ParticleSystemQuad::createWithTotalParticles(kParticleCount);
    if (particles == nullptr) return;
    // The emitter hangs on the layer and not on the star, so it goes on after the star has been
    // removed.
    layer->addChild(particles, kParticleZ);
    float width = VisibleRect::getScreenSize().width;
    particles->setTexture(engine::TextureCache::getInstance().addImage(kParticlePicture));
    particles->setAngle(kParticleAngleDegrees);
    particles->setAngleVar(kParticleAngleVarDegrees);
    particles->setLife(kParticleLifeSeconds);
    particles->setGravity(engine::Point2D(0, kParticleGravity));
    particles->setSpeed(kParticleSpeed);
    particles->setSpeedVar(kParticleSpeedVar);
    particles->setStartSize(width / 20);
    particles->setEndSize(width / 40);
    particles->setEmissionRate(kParticleEmissionPerSecond);
    for (const ParticleColour& entry : kParticleColours) {
        if (entry.type != colour) continue;
        particles->setStartColor(entry.colour);
        particles->setEndColor(entry.colour);
    }
    particles->setStartColorVar(engine::Color4F(0, 0, 0, 0));
    particles->setEndColorVar(engine::Color4F(0, 0, 0, 0));
    particles->setDuration(kParticleEmitSeconds);
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(position);
}

std::string StarInstantiatePresenter::dealStars() {
    // The stars on the board keep pointers to the models of their own deal.
    engine::RetainingVector<StarModel> onBoard = models;
    std::string dealt = rulesOf(instantiateStar(0)).toSavedString();
    // Comes after the string is made, since putting the old models back lets go of the new deal
    // that the string is read from.
    models = onBoard;
    return dealt;
}

// Writes the cells as the models number them, so after a pop the closed-up board is saved even
// while the sprites are still gliding.
void StarInstantiatePresenter::saveLastStars() {
    // An empty board is saved too: it is the board of a level whose bonus is still to come.
    GlimmoData::getInstance()->setLastStars(rulesOf(boardModels()).toSavedString());
}

// The models member is left as it is; the next deal or rebuild empties it.
void StarInstantiatePresenter::clearSprites() {
    for (GameStarSprite* star : levelStars) layer->removeChild(star, true);
    levelStars.clear();
    selectedStars.clear();
    searchQueue.clear();
    selectingStarSprite = nullptr;
}

// Ignores both arguments and returns the star picked last. If there is none, the star in the
// middle of the list becomes the pick, for example index 20 of 40, and stays so for later calls.
// The result is null only when nothing is picked and the board is empty.
GameStarSprite* StarInstantiatePresenter::getChangeColorStarSprite(engine::Point2D /*location*/,
                                                                   bool /*unused*/) {
    if (selectingStarSprite == nullptr && !levelStars.empty()) {
        selectingStarSprite = levelStars.at(levelStars.size() / 2);
    }
    return selectingStarSprite;
}
