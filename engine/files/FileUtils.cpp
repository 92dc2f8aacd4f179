// Asset lookup along the search path, whole-file reads and the XML property-list reader.
#include "engine/files/FileUtils.h"

#include <expat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/files/DamagedFiles.h"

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

// Reads a property list as expat reports it: the entries of the first <dict> under the <plist> root are
// a <key> followed by its value; a key whose next node is not a <string> is skipped.
class PropertyListReader {
public:
    explicit PropertyListReader(ValueMap& out) : out_(out) {}

    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<PropertyListReader*>(self)->onStart(name);
    }
    static void XMLCALL end(void* self, const XML_Char*) { static_cast<PropertyListReader*>(self)->onEnd(); }
    static void XMLCALL text(void* self, const XML_Char* chars, int length) {
        static_cast<PropertyListReader*>(self)->onText(std::string(chars, static_cast<size_t>(length)));
    }

private:
    // Depths: 1 the root, 2 the plist's children, 3 the entries of the dictionary, 4 inside an entry.
    static constexpr int kRootDepth = 1;
    static constexpr int kDictDepth = 2;
    static constexpr int kEntryDepth = 3;

    void onStart(const std::string& name) {
        ++depth_;
        if (depth_ == kRootDepth) {
            rootIsPlist_ = name == "plist";
        } else if (depth_ == kDictDepth) {
            inDict_ = rootIsPlist_ && !dictSeen_ && name == "dict";
            if (inDict_) dictSeen_ = true;
        } else if (depth_ == kEntryDepth && inDict_) {
            entry_ = name;
            entryText_.clear();
            // A value is the node right after its key; anything else in between breaks the pair.
            valueForKey_ = havePendingKey_ && name == "string";
            havePendingKey_ = false;
        }
    }

    void onEnd() {
        if (depth_ == kDictDepth) inDict_ = false;
        if (depth_ == kEntryDepth && inDict_) {
            if (entry_ == "key") {
                pendingKey_ = entryText_;
                havePendingKey_ = true;
            } else if (valueForKey_) {
                out_[pendingKey_] = entryText_;
            }
            valueForKey_ = false;
            entry_.clear();
        }
        --depth_;
    }

    void onText(const std::string& chars) {
        if (!inDict_) return;
        if (depth_ == kEntryDepth) {
            entryText_ += chars;
        } else if (depth_ == kDictDepth && chars.find_first_not_of(" \t\r\n") != std::string::npos) {
            havePendingKey_ = false;
        }
    }

    ValueMap& out_;
    int depth_ = 0;
    bool rootIsPlist_ = false;
    bool dictSeen_ = false;
    bool inDict_ = false;
    std::string entry_;
    std::string entryText_;
    std::string pendingKey_;
    bool havePendingKey_ = false;
    bool valueForKey_ = false;
};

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

namespace {

// Reads the dictionary of a property list into out; false with the reason when the text is not one.
bool readPropertyList(const std::string& xml, ValueMap& out, std::string& problem) {
    if (xml.empty()) {
        problem = "empty, not a property list";
        return false;
    }
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) {
        problem = "no memory to read it";
        return false;
    }
    PropertyListReader reader(out);
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, PropertyListReader::start, PropertyListReader::end);
    XML_SetCharacterDataHandler(parser, PropertyListReader::text);
    const bool parsed =
        XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    if (!parsed) {
        problem = "not a well-formed property list (line " +
                  std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                  XML_ErrorString(XML_GetErrorCode(parser)) + ")";
    }
    XML_ParserFree(parser);
    // A file that is not well-formed gives nothing, not the entries read before the fault.
    if (!parsed) out.clear();
    return parsed;
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& file) const {
    ValueMap out;
    const std::string path = fullPathForFilename(file);
    if (path.empty()) {
        DamagedFiles::reportMissing(file);
        return out;
    }
    std::string problem;
    if (!readPropertyList(getStringFromFile(file), out, problem)) DamagedFiles::report(path, problem);
    return out;
}

ValueMap FileUtils::parsePropertyList(const std::string& xml) {
    ValueMap out;
    std::string problem;
    readPropertyList(xml, out, problem);
    return out;
}

}  // namespace engine
