// Reads one headless dump and checks what must hold on every screen at every moment: the dump parses, one
// scene runs, every number is finite, no overlay is open twice, the stored values are in their ranges and
// a saved star board (when there is one) has its 100 fields. It also names the screens and overlays that are
// showing.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class DumpChecker {
public:
    // Every screen and overlay of the installed games (their rows' layers), as the monkey reports them.
    static std::vector<std::string> allScreenNames();

    // Problems found in the dump text (empty when it is sound); `parsed` receives the dump.
    static std::vector<std::string> check(const std::string& dumpText, nlohmann::json& parsed);
    // The names (from allScreenNames) of the screens and overlays showing in a parsed dump.
    static std::vector<std::string> screensShowing(const nlohmann::json& dump);
    // The class of the screen layer (the scene's first child), or empty.
    static std::string screenClass(const nlohmann::json& dump);
    // Problems with a stored value, by key; empty when the value is fine or the key is not the games'.
    static std::string checkStoredValue(const std::string& key, const nlohmann::json& value);
    // A saved star board: empty when it has 100 fields, each a colour code "0".."5", and a star.
    static std::string checkSavedBoard(const std::string& text);
    // A node's children, or an empty list.
    static const nlohmann::json& children(const nlohmann::json& node);
    // A stored value as the store writes it ("true", "12", the text itself).
    static std::string valueText(const nlohmann::json& value);
};
