// The names a player who does not see the screen hears for what has no text of its own (a picture
// button, a board's cell): one game's table of them by key, in the program's language (the English file
// under lang/en stands in for the Chinese one, as for the texts shown).
#pragma once

#include <string>

#include "framework/LocalizedTexts.h"

namespace engine {
class Node;
}

class SpokenNames : public LocalizedTexts {
public:
    explicit SpokenNames(std::string file) : LocalizedTexts(std::move(file)) {}
    // The key itself when the table lacks it, so a name is never empty.
    std::string name(const std::string& key);

    // Marks node as a button with this name (empty: its label's text); a greyed one is disabled. Nothing
    // for a null node.
    static void markButton(engine::Node* node, const std::string& name, bool disabled = false);
    // Marks node as an overlay: nothing drawn beneath it is listed while it is shown.
    static void markDialog(engine::Node* node, const std::string& name = "");
};
