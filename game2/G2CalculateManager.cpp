// The number-path operators. Products and sums are formed in 64 bits and reduced to 32-bit two's
// complement, so nothing overflows a signed type.
#include "game2/G2CalculateManager.h"

#include <cmath>

namespace {

// Computes what a tile's operator makes of the carried value. calculateValue() picks the operator
// and sends products and sums through 64 bits and wrap32(), which keeps the low 32 bits:
// 2147483647 plus 2 becomes -2147483647. For an operator that needs n, storeNValue() must come
// first and reStoreNValue() then finishes the calculation.
int32_t wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

int32_t wrappedProduct(int32_t a, int32_t b) { return wrap32(static_cast<int64_t>(a) * b); }

// x multiplied by x, n times over, wrapping after each product.
int32_t wrappedPower(int32_t x, int n) {
    // Starting from x makes the exponent n + 1: x = 3 and n = 2 go 3, 9, 27. With n at 0 or below
    // the loop is skipped and x comes back unchanged.
    int32_t result = x;
    for (int i = 0; i < n; ++i) result = wrappedProduct(result, x);
    return result;
}

int32_t truncatedSquareRoot(int32_t x) {
    // A negative value has no real root and gives 0; otherwise the fraction is dropped, so 10
    // gives 3.
    if (x < 0) return 0;
    return static_cast<int32_t>(std::sqrt(static_cast<double>(x)));
}

constexpr int kUnknownKindResult = -1;

}  // namespace

G2CalculateManager* G2CalculateManager::getInstance() {
    static G2CalculateManager* instance = new G2CalculateManager();
    return instance;
}

int G2CalculateManager::calculateValue(GameTileType kind, int value, int n) {
    switch (kind) {
        case GameTileType::None:
        case GameTileType::Start:
        case GameTileType::End:
            return value;
        case GameTileType::MultiplyTwo:
            return wrappedProduct(value, 2);
        case GameTileType::MultiplyN:
            return wrappedProduct(value, n);
        case GameTileType::DivideTwo:
            // Integer division rounds toward zero, so 7 gives 3 and -7 gives -3.
            return value / 2;
        case GameTileType::SquareRoot:
            return truncatedSquareRoot(value);
        case GameTileType::AddTwo:
            return wrap32(static_cast<int64_t>(value) + 2);
        case GameTileType::SubtractTwo:
            return wrap32(static_cast<int64_t>(value) - 2);
        case GameTileType::PowerN:
            return wrappedPower(value, n);
        case GameTileType::Square:
            return wrappedProduct(value, value);
    }
    return kUnknownKindResult;
}

void G2CalculateManager::storeNValue(GameTileType kind, int value) {
    nTileType = kind;
    nValue = value;
}

int G2CalculateManager::reStoreNValue(int n) { return calculateValue(nTileType, nValue, n); }
