// Asset files: an ordered search path (extra roots first, the assets root last), reading files and
// property-list dictionaries of string keys to string values.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

using ValueMap = std::map<std::string, std::string>;

class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& roots);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // The full path of the first root that has the file, or empty when none has it. Paths that climb
    // out of the roots ("..") are refused.
    std::string fullPathForFilename(const std::string& file) const;
    bool isFileExist(const std::string& file) const;
    // Empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& file) const;
    // The top-level dictionary of an XML property list; string values only (other values are skipped).
    // A missing or malformed file gives an empty map.
    ValueMap getValueMapFromFile(const std::string& file) const;
    static ValueMap parsePropertyList(const std::string& xml);

private:
    FileUtils() = default;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
