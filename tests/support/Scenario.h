// Runs the real program headless with a script and hands back its output and JSON dumps, so tests can
// check a screen the way a player meets it.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenario {

using nlohmann::json;

struct Result {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output, line by line
    std::string errorText;           // standard error
    std::vector<json> dumps;         // every line of standard output that parsed as a JSON object

    const json& lastDump() const;
    // The output lines that are not dumps (errors, notices).
    std::vector<std::string> otherLines() const;
};

class Scenario {
public:
    // A fresh data directory, seed 1 and epoch 1750000000 unless options say otherwise.
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Extra command-line options, e.g. option("--host", "silent").
    Scenario& option(const std::string& name, const std::string& value = "");
    // Runs the program once on the same data directory (the store survives between runs).
    Result run(const std::string& script);
    const std::string& dataDir() const { return dataDir_; }
    static std::string programPath();

private:
    std::string dataDir_;
    std::vector<std::string> options_;
};

// Every node of a dumped tree, depth first, the node itself first.
std::vector<const json*> allNodes(const json& node);
// Nodes whose "class" is the given name.
std::vector<const json*> findByClass(const json& node, const std::string& className);
const json* findFirstByClass(const json& node, const std::string& className);
// Nodes that match a predicate.
std::vector<const json*> findNodes(const json& node, const std::function<bool(const json&)>& predicate);
// The stored integer under key in a dump's store (a number or its decimal text), or absent when the key
// was never written.
int storedInt(const json& dump, const std::string& key, int absent);
// The text of the first label in a node's tree, or "" without one.
std::string labelTextOf(const json& node);
// A sprite showing the given picture, or none.
const json* findByPicture(const json& node, const std::string& picture);
// The centre of a node's bounds, for tapping it.
std::pair<float, float> centreOf(const json& node);
// The class of the running scene's first layer (the screen), e.g. "GameMenuLayer".
std::string screenClass(const json& dump);

}  // namespace scenario
