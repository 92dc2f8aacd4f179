// A key of the n-value keypad and the kinds of key it can be.
#pragma once

#include <cstdint>
#include <string>

#include "framework/G2BaseSprite.h"

// Ties a keypad sprite to the key it stands for. The digit kinds must equal their digits, because
// the keypad turns these values into typed characters and picture numbers.
enum class NValueGameTileType : int32_t {
    Num0 = 0,
    Num1 = 1,
    Num2 = 2,
    Num3 = 3,
    Num4 = 4,
    Num5 = 5,
    Num6 = 6,
    Num7 = 7,
    Num8 = 8,
    Num9 = 9,
    Clear = 10,
    Confirm = 11,
};

class G2NValueTileSprite : public G2BaseSprite {
public:
    static G2NValueTileSprite* create(const std::string& picture);

    NValueGameTileType getNValueGameTileType() const { return nValueGameTileType; }
    void setNValueGameTileType(NValueGameTileType kind) { nValueGameTileType = kind; }

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    explicit G2NValueTileSprite(const std::string& picture) : G2BaseSprite(picture, "") {}

private:
    // Stays Num0 until the keypad sets the kind after creating the key.
    NValueGameTileType nValueGameTileType = NValueGameTileType::Num0;
};
