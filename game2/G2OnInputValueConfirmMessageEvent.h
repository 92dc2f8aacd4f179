// The payload of the keypad's confirmation: the n the player typed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

class G2OnInputValueConfirmMessageEvent : public engine::Ref {
public:
    G2OnInputValueConfirmMessageEvent() = default;

    // The decimal value of the text's leading digits; 0 for an empty or non-numeric text.
    void setNInputValue(std::string text);
    int getNInputValue() const { return nInputValue; }

private:
    int32_t nInputValue = 0;
};
