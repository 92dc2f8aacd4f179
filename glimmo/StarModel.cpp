// One star of the board.
#include "glimmo/StarModel.h"

StarModel::StarModel(StarType type, int row, int column)
    : starType(type), starPositionX(row), starPositionY(column) {}
