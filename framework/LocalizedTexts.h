// One implementation behind both games' text lookups (ShowChineseUtil, G2ShowChineseUtil): the texts by
// key of one string table file.
#pragma once

#include <string>

#include "engine/files/FileUtils.h"
#include "framework/StringTable.h"

class LocalizedTexts {
public:
    engine::ValueMap getDictionary() { return table.entries(); }
    // Empty for a key the table does not have.
    std::string getStringForKey(std::string key) { return table.lookup(key); }

protected:
    explicit LocalizedTexts(std::string file) : table(std::move(file)) {}

private:
    StringTable table;
};
