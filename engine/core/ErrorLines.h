// The program's own lines on standard error, kept apart from what the libraries under it print.
#pragma once

#include <string>

namespace engine {

// Writes one line (a newline is added) to standard error in a single write. While standard error is
// silenced (below), the line goes to where standard error pointed before, so it is never lost.
void writeErrorLine(const std::string& line);

// While one lives, descriptor 2 points at /dev/null: the audio drivers print lines of their own for every
// device they probe and do not find. It silences the whole process, so the program's own lines go
// through writeErrorLine, which still reaches the real standard error. Silencings may overlap (from
// several threads); standard error comes back when the last one ends.
class StandardErrorSilenced {
public:
    StandardErrorSilenced();
    ~StandardErrorSilenced();
    StandardErrorSilenced(const StandardErrorSilenced&) = delete;
    StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;
};

}  // namespace engine
