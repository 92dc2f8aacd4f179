// Names parameterised test cases after the text each case carries in its `name` field.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testcase {

struct CaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& info) const {
        std::string out;
        for (const char* p = info.param.name; *p != '\0'; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (std::isalnum(c))
                out += static_cast<char>(c);
            else if (!out.empty() && out.back() != '_')
                out += '_';
        }
        while (!out.empty() && out.back() == '_') out.pop_back();
        return out.empty() ? "case" + std::to_string(info.index) : out;
    }
};

}  // namespace testcase
