// Option lines: the word "option", the option's name and its value.
#include "app/ScriptHeader.h"

#include <istream>
#include <sstream>

void ScriptHeader::read(std::istream& in, std::vector<std::string>& optionArgs, std::string& firstCommand) {
    firstCommand.clear();
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word != kOptionWord) {
            firstCommand = line;
            return;
        }
        // An option line that is not one name and one value is passed on whole, so that the option
        // parser names it.
        while (words >> word) optionArgs.push_back(word);
    }
}

std::string ScriptHeader::line(const std::string& name, const std::string& value) {
    return std::string(kOptionWord) + " " + name + " " + value;
}
