// One string table file, read once.
#include "framework/StringTable.h"

// Loads the table on first use; the flag is set even when the result is empty, so a failed read is
// not retried.
const engine::ValueMap& StringTable::entries() {
    if (!loaded) {
        table = engine::FileUtils::getInstance()->getValueMapFromFile(file);
        loaded = true;
    }
    return table;
}

std::string StringTable::lookup(const std::string& key) {
    const engine::ValueMap& all = entries();
    auto found = all.find(key);
    return found == all.end() ? std::string() : found->second;
}
