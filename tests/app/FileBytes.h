// Reads a whole file as bytes, for comparing pictures and reading what a run wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
