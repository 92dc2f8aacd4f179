// One string table file, read through the engine's property-list loader at the first lookup and kept.
#pragma once

#include <string>

#include "engine/files/FileUtils.h"

class StringTable {
public:
    explicit StringTable(std::string file) : file(std::move(file)) {}

    // A missing or malformed file gives an empty table.
    const engine::ValueMap& entries();
    // Empty for a key the table does not have.
    std::string lookup(const std::string& key);

private:
    std::string file;
    bool loaded = false;
    engine::ValueMap table;
};
