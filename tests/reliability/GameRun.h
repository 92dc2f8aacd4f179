// Runs the headless program once on a given data folder, optionally as an unprivileged user, and keeps
// its exit status, dumps and standard error; the damaged-file tests build on it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> dumps;
    std::string errorText;

    // Runs `script` (lines) on dataDir with extra options; asUser runs it as "nobody" when we are root.
    static GameRun run(const std::string& dataDir, const std::string& script, bool asUser = false,
                       const std::vector<std::string>& options = {});
    // The uid the unprivileged runs use.
    static constexpr int kNobodyId = 65534;
    // A fresh folder under /tmp that the unprivileged user may enter.
    static std::string makeTempDir();
};
