// The typed key-value store over the store's writer: defaults for missing or unreadable values, sets
// in memory at once and durable soon after.
#include "engine/store/UserDefault.h"

#include "engine/core/DecimalText.h"
#include "engine/store/StoreWriter.h"

namespace engine {

namespace {

std::string& storePath() {
    static std::string path;
    return path;
}

std::unique_ptr<StoreWriter>& openStore() {
    static std::unique_ptr<StoreWriter> store;
    return store;
}

// The exact texts setBoolForKey() stores and getBoolForKey() looks for; changing them would leave
// bools in existing files unrecognised.
const char* const kTrueText = "true";
const char* const kFalseText = "false";

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

void UserDefault::setStorePath(const std::string& path) {
    // The old writer is destroyed before the path changes, finishing its batches on the old file.
    // Setting the same path again keeps the open store, and a new path is opened by the next
    // store() call.
    if (path != storePath()) openStore().reset();
    storePath() = path;
}

const std::string& UserDefault::getStorePath() { return storePath(); }

void UserDefault::closeStore() { openStore().reset(); }

void UserDefault::openNow() { getInstance()->store().waitOpened(); }

// With no store open there is nothing to wait for, so it returns true without opening one.
bool UserDefault::flush() {
    auto& store = openStore();
    return !store || store->flush();
}

StoreWriter& UserDefault::store() {
    auto& store = openStore();
    if (!store) {
        store = std::make_unique<StoreWriter>(storePath(), [this](const KeyValueStore::Entries& written) {
            // Read once per batch, so a change of observer during the loop can't split a batch or
            // leave a null pointer to call. It is atomic because this runs on the writer's thread.
            const SetObserver observer = observer_.load();
            if (observer == nullptr) return;
            for (const auto& [key, entry] : written) observer(key, entry.text);
        });
    }
    return *store;
}

// Goes by the text and ignores the stored type: "true" and "false" first, then a number, so "7"
// reads as true and "0" as false. Text that readInt refuses gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    KeyValueStore::Entry entry;
    if (!store().get(key, entry)) return defaultValue;
    if (entry.text == kTrueText) return true;
    if (entry.text == kFalseText) return false;
    int number = 0;
    return DecimalText::readInt(entry.text, number) ? number != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    KeyValueStore::Entry entry;
    int number = 0;
    if (store().get(key, entry) && DecimalText::readInt(entry.text, number)) return number;
    return defaultValue;
}

// A value of another type comes back as its text, such as "42" for an integer. A stored empty
// string is returned as it is; the default is for a missing key only.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    KeyValueStore::Entry entry;
    return store().get(key, entry) ? entry.text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Value::Type::BOOL, value ? kTrueText : kFalseText);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Value::Type::INTEGER, std::to_string(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value::Type::STRING, value);
}

void UserDefault::raiseIntegerForKey(const std::string& key, int value) {
    set(key, Value::Type::INTEGER, std::to_string(value), true);
}

void UserDefault::set(const std::string& key, Value::Type type, const std::string& text, bool keepLarger) {
    // A single value is a batch of one, so every setter shares the path of setValues().
    setValues({{key, {type, text, keepLarger}}});
}

// The type goes to the store as the enum's number (BOOL 0, INTEGER 1, STRING 2), so reordering the
// enum would change what existing files mean.
void UserDefault::setValues(const std::vector<std::pair<std::string, Value>>& values) {
    KeyValueStore::Entries entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.push_back({key, {static_cast<int>(value.type), value.text, value.keepLarger}});
    store().put(entries);
}

std::map<std::string, UserDefault::Value> UserDefault::getAll() {
    std::map<std::string, Value> out;
    for (const auto& [key, entry] : store().all()) {
        // A type number that is neither BOOL nor INTEGER is taken as STRING, which keeps its text
        // readable.
        Value::Type type = Value::Type::STRING;
        if (entry.type == static_cast<int>(Value::Type::BOOL)) type = Value::Type::BOOL;
        if (entry.type == static_cast<int>(Value::Type::INTEGER)) type = Value::Type::INTEGER;
        out[key] = {type, entry.text};
    }
    return out;
}

}  // namespace engine
