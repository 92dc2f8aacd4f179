// Fuzzes the property-list loader that reads the string tables: any bytes give a map, never a crash, and
// a map written back as a property list reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/FileUtils.h"

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::ValueMap first =
        engine::FileUtils::parsePropertyList(std::string(reinterpret_cast<const char*>(data), size));
    std::string again = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : first) {
        // Texts with bytes an XML file cannot carry are not written back.
        for (char c : key + value) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') return 0;
            if (c == '\r') return 0;
        }
        again += "<key>" + escaped(key) + "</key><string>" + escaped(value) + "</string>";
    }
    again += "</dict></plist>\n";
    if (engine::FileUtils::parsePropertyList(again) != first) std::abort();
    return 0;
}
