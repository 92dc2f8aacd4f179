// The head of a script: the option lines a recording starts with, read before the run is set up.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class ScriptHeader {
public:
    static constexpr const char* kOptionWord = "option";

    // Reads blank lines, comments and "option NAME VALUE" lines up to the first other line, which it
    // hands back in firstCommand (empty at the end of the input). optionArgs gets NAME VALUE pairs.
    static void read(std::istream& in, std::vector<std::string>& optionArgs, std::string& firstCommand);
    // The header line for one option.
    static std::string line(const std::string& name, const std::string& value);
};
