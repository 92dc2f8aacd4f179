// Runs the program as a child process with a script file and collects what it printed.
#include "Scenario.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "FileBytes.h"
#include "TempDir.h"

namespace scenario {

namespace {

// Builds a shell command for the program, runs it to its end and turns its standard output into
// lines and parsed dumps, which the free functions then search. A Scenario owns one temporary
// directory for the script, the captured standard error and the program's data, so repeated runs
// share it until the destructor. Paths and added options are put in single quotes, with an inner
// quote closed, escaped and reopened, so the shell takes each as one literal word. The node
// pointers the searches return point into the given dump and must not outlive it.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

const json& Result::lastDump() const {
    if (dumps.empty()) throw std::runtime_error("the run printed no dump");
    return dumps.back();
}

std::vector<std::string> Result::otherLines() const {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        // Judged by the first character alone, so a broken dump is missing here and in dumps, and
        // is found only in lines.
        if (!line.empty() && line[0] == '{') continue;
        out.push_back(line);
    }
    return out;
}

Scenario::Scenario() {
    dataDir_ = testsupport::makeTempDir("gs-scenario");
    if (dataDir_.empty()) throw std::runtime_error("cannot make a temporary directory");
}

Scenario::~Scenario() {
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
}

Scenario& Scenario::option(const std::string& name, const std::string& value) {
    options_.push_back(name);
    // An empty value adds the name alone, which is how a flag without an argument is given.
    if (!value.empty()) options_.push_back(value);
    return *this;
}

std::string Scenario::programPath() { return std::string(GS_BINARY_DIR) + "/glimmospecial"; }

Result Scenario::run(const std::string& script) {
    const std::string scriptPath = dataDir_ + "/script.txt";
    const std::string errPath = dataDir_ + "/stderr.txt";
    {
        // The inner block closes the stream, so the whole script is on disk before the child
        // starts.
        std::ofstream out(scriptPath, std::ios::binary);
        out << script;
        if (!script.empty() && script.back() != '\n') out << '\n';
    }
    bool hasSeed = false, hasEpoch = false;
    for (const auto& o : options_) {
        // The name must be a word of its own to replace the default, as option("--seed", "7")
        // stores it.
        hasSeed = hasSeed || o == "--seed";
        hasEpoch = hasEpoch || o == "--epoch";
    }
    std::string cmd = quote(programPath()) + " --headless --data-dir " + quote(dataDir_ + "/data");
    if (!hasSeed) cmd += " --seed 1";
    if (!hasEpoch) cmd += " --epoch 1750000000";
    for (const auto& o : options_) cmd += " " + quote(o);
    // The pipe carries standard output only, so standard error goes to a file that is read
    // afterwards.
    cmd += " --script " + quote(scriptPath) + " 2>" + quote(errPath);

    Result result;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start " + programPath());
    std::string output;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // The pipe is read to its end before this wait; a child with much output could otherwise block
    // on a full pipe and never exit.
    int status = pclose(pipe);
    // A normal exit keeps its code, and a death by signal 9 gives 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.errorText = readBytes(errPath);

    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        result.lines.push_back(line);
        if (!line.empty() && line[0] == '{') {
            // Parsing with exceptions off marks a malformed line as discarded, so it doesn't end
            // the run.
            json parsed = json::parse(line, nullptr, false);
            if (!parsed.is_discarded()) result.dumps.push_back(std::move(parsed));
        }
    }
    return result;
}

std::vector<const json*> allNodes(const json& node) {
    std::vector<const json*> out;
    std::vector<const json*> stack{&node};
    while (!stack.empty()) {
        const json* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        if (n->contains("children")) {
            const json& children = (*n)["children"];
            // Children are pushed last to first so that the first is popped next: with children A
            // and B the order is the node, A, all below A, then B.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&*it);
        }
    }
    return out;
}

std::vector<const json*> findNodes(const json& node, const std::function<bool(const json&)>& predicate) {
    std::vector<const json*> out;
    for (const json* n : allNodes(node)) {
        if (predicate(*n)) out.push_back(n);
    }
    return out;
}

std::vector<const json*> findByClass(const json& node, const std::string& className) {
    return findNodes(node, [&](const json& n) { return n.value("class", "") == className; });
}

const json* findFirstByClass(const json& node, const std::string& className) {
    auto found = findByClass(node, className);
    return found.empty() ? nullptr : found.front();
}

int storedInt(const json& dump, const std::string& key, int absent) {
    const json& store = dump.at("store");
    if (!store.contains(key)) return absent;
    const json& value = store.at(key);
    // Text that doesn't start with a number makes stoi throw instead of passing for absent.
    return value.is_number() ? value.get<int>() : std::stoi(value.get<std::string>());
}

std::string labelTextOf(const json& node) {
    const json* label = findFirstByClass(node, "Label");
    return label == nullptr ? "" : label->value("text", "");
}

const json* findByPicture(const json& node, const std::string& picture) {
    auto found = findNodes(node, [&](const json& n) { return n.value("picture", "") == picture; });
    return found.empty() ? nullptr : found.front();
}

std::pair<float, float> centreOf(const json& node) {
    const json& b = node.at("bounds");
    // The bounds are left, bottom, width and height: 100, 200, 40, 60 gives the centre 120, 230.
    return {b[0].get<float>() + b[2].get<float>() / 2, b[1].get<float>() + b[3].get<float>() / 2};
}

std::string screenClass(const json& dump) {
    const json& scene = dump.at("scene");
    if (!scene.contains("children") || scene["children"].empty()) return "";
    return scene["children"][0].value("class", "");
}

}  // namespace scenario
