// The names a player who does not see the screen hears for what has no text of its own (a picture
// button, a board's cell): one game's table of them by key, in the program's language (the English file
// under lang/en stands in for the Chinese one, as for the texts shown).
#pragma once

#include <functional>
#include <string>

#include "framework/LocalizedTexts.h"

namespace engine {
class Node;
}

class SpokenNames : public LocalizedTexts {
public:
    explicit SpokenNames(std::string file) : LocalizedTexts(std::move(file)) {}
    // Empty when the table lacks the key.
    std::string name(const std::string& key) { return getStringForKey(key); }

    // Marks node as a button with this name (empty: its label's text); a greyed one is disabled. Nothing
    // for a null node.
    static void markButton(engine::Node* node, const std::string& name, bool disabled = false);
    // Marks a picture button with the name this table gives its picture file at rest (the key is the path,
    // e.g. "game2/pause/continue.png"). Nothing for a null node.
    void markPictureButton(engine::Node* node, const std::string& picture, bool disabled = false);
    // Marks node as an overlay: while it is shown, only what lies in it is listed. refresh, if any, runs
    // whenever the list is made (it may mark the overlay's buttons as they are then).
    static void markDialog(engine::Node* node, const std::string& name,
                           std::function<void()> refresh = nullptr);
};
