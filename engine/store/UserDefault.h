// The key-value store: bool, integer and string values by key. A setter changes what every getter reads
// at once and hands the value to the store's writer, which makes it durable on a thread of its own
// (the observer hears of it then); a damaged store never crashes the game.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class StoreWriter;

class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    // For a best score: stores value unless the store holds a larger integer, which it keeps (another
    // copy of the program may have stored it meanwhile). The observer hears the value kept.
    void raiseIntegerForKey(const std::string& key, int value);

    // A stored value as its type wrote it, for the headless dump and tests.
    struct Value {
        enum class Type { BOOL, INTEGER, STRING } type;
        std::string text;
        // Written as raiseIntegerForKey writes it: the store keeps the larger integer.
        bool keepLarger = false;
    };
    std::map<std::string, Value> getAll();

    // Several values in one store transaction: a crash or kill keeps all of them or none. Read back at
    // once; once durable the observer hears of each, in the order given, with the value the store kept.
    void setValues(const std::vector<std::pair<std::string, Value>>& values);

    // Called with every key and value once it is safely on disk (the kill test reports them), batch
    // after batch in the order they were set, on the writer's thread (where there are no threads, in
    // the setter).
    using SetObserver = void (*)(const std::string& key, const std::string& value);
    void setObserver(SetObserver observer) { observer_ = observer; }

    // Where the store lives; opened lazily at the first access. Set before the game starts. The empty
    // path (the default) keeps the store in memory only.
    static void setStorePath(const std::string& path);
    static const std::string& getStorePath();
    // Closes the store (tests reopen it on another path) once the writer has written what it was handed,
    // waiting at most StoreWriter::kFlushBound for it; what is left then is said in one line.
    static void closeStore();
    // Waits, at most StoreWriter::kFlushBound, until every value set so far has been tried on the file
    // (durable, or kept in memory when the file refused it) and other copies' commits are read; false
    // when the bound passed first. Going to the background calls it.
    static bool flush();
    // Opens the store file now rather than at the first read or write (which otherwise opens it): what
    // opening finds (a damaged file, a folder that cannot be written) is said then. May run on another
    // thread while nothing else uses the store.
    static void openNow();

private:
    UserDefault() = default;
    StoreWriter& store();
    void set(const std::string& key, Value::Type type, const std::string& text, bool keepLarger = false);
    std::atomic<SetObserver> observer_{nullptr};
};

}  // namespace engine
