// The receiver of the host's answers: a numeric code and a text.
#pragma once

#include <string>

class PersonalJniListener {
public:
    virtual ~PersonalJniListener() = default;
    virtual void onJniCall(int code, std::string value) = 0;
};
