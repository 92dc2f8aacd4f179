// One lock orders the program's lines against the silencing's descriptor swaps, so a line is written
// either to descriptor 2 or to the saved copy of it, never to a descriptor being closed.
#include "engine/core/ErrorLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace engine {

namespace {

std::mutex errorLinesLock;
int silencings = 0;           // how many StandardErrorSilenced live
int savedStandardError = -1;  // where descriptor 2 pointed before the first of them, while any lives

void writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

void writeErrorLine(const std::string& line) {
    const std::string text = line + "\n";
    std::lock_guard<std::mutex> hold(errorLinesLock);
    writeAll(savedStandardError >= 0 ? savedStandardError : STDERR_FILENO, text.data(), text.size());
}

StandardErrorSilenced::StandardErrorSilenced() {
    std::lock_guard<std::mutex> hold(errorLinesLock);
    if (silencings++ > 0) return;
    savedStandardError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedStandardError >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
}

StandardErrorSilenced::~StandardErrorSilenced() {
    std::lock_guard<std::mutex> hold(errorLinesLock);
    if (--silencings > 0 || savedStandardError < 0) return;
    ::dup2(savedStandardError, STDERR_FILENO);
    ::close(savedStandardError);
    savedStandardError = -1;
}

}  // namespace engine
