// The runner's `dump` line: the running scene as a tree of nodes, the store, the host requests and
// the sounds played, as one line of JSON with deterministic numbers.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Node;
}

class JsonDump {
public:
    // Everything, as one line without a line break.
    static std::string line(double elapsedSeconds);

    static nlohmann::ordered_json node(engine::Node& node);
    // A float as a JSON number of at most six significant digits (whole numbers print without ".0");
    // the same float always prints the same.
    static nlohmann::ordered_json number(double value);
    // The texts that node(n).dump() and number(v).dump() print, appended to out; a string as the JSON
    // library prints it, with broken UTF-8 replaced.
    static void appendNode(std::string& out, engine::Node& node);
    static void appendNumber(std::string& out, double value);
    static void appendInteger(std::string& out, long long value);
    static void appendString(std::string& out, const std::string& text);
    // The dynamic class of a node without the engine's namespace, e.g. "Sprite" or "GameMenuLayer".
    static std::string className(const engine::Node& node);
};
