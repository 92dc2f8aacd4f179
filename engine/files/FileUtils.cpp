// Asset lookup along the search path, whole-file reads and the XML property-list reader.
#include "engine/files/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The relative path inside a root, or empty when it would climb out of the roots.
fs::path insideRoot(const fs::path& relative) {
    fs::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") return {};
    return normal;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& roots) { searchPaths_ = roots; }

std::string FileUtils::fullPathForFilename(const std::string& file) const {
    if (file.empty()) return "";
    const fs::path requested(file);
    for (const std::string& root : searchPaths_) {
        const fs::path rootPath = fs::path(root).lexically_normal();
        fs::path inside;
        if (requested.is_absolute()) {
            // An absolute path is taken only when it names a file under one of the roots.
            fs::path relative = requested.lexically_normal().lexically_relative(rootPath);
            inside = insideRoot(relative);
        } else {
            inside = insideRoot(requested);
        }
        if (inside.empty() || inside == ".") continue;
        const fs::path candidate = rootPath / inside;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& file) const { return !fullPathForFilename(file).empty(); }

std::string FileUtils::getStringFromFile(const std::string& file) const {
    const std::string path = fullPathForFilename(file);
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& file) const {
    return parsePropertyList(getStringFromFile(file));
}

ValueMap FileUtils::parsePropertyList(const std::string& xml) {
    ValueMap out;
    pugi::xml_document doc;
    if (xml.empty() || !doc.load_buffer(xml.data(), xml.size())) return out;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return out;
    // Entries are a <key> followed by its value; a key whose value is not a <string> is skipped.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (value && std::string(value.name()) == "string") out[key.text().get()] = value.text().get();
    }
    return out;
}

}  // namespace engine
