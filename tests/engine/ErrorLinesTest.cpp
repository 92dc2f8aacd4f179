// The program's lines reach standard error while the audio drivers are silenced, and only theirs do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "TempDir.h"
#include "engine/core/ErrorLines.h"

namespace {

// Points descriptor 2 at a file for the life of the check, and gives back what was written to it.
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const std::string& path) : path_(path), saved_(::dup(STDERR_FILENO)) {
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StandardErrorToFile() { restore(); }
    std::string written() {
        restore();
        return readBytes(path_);
    }

private:
    void restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_;
};

void driverLine(const char* text) {
    ASSERT_GT(::write(STDERR_FILENO, text, std::char_traits<char>::length(text)), 0);
}

TEST(ErrorLinesTest, SilencingSwallowsOtherWritesButNotTheProgramsLines) {
    // Silencings that overlap in every order: standard error comes back only when the last one ends.
    struct Case {
        const char* what;
        bool firstEndsFirst;
    } cases[] = {{"nested", false}, {"overlapping", true}};
    for (const Case& c : cases) {
        testsupport::TempDir folder("error-lines");
        StandardErrorToFile err(folder.path() + "/written.txt");
        driverLine("before\n");
        auto first = std::make_unique<engine::StandardErrorSilenced>();
        driverLine("probing one\n");
        auto second = std::make_unique<engine::StandardErrorSilenced>();
        engine::writeErrorLine("ours while both silence");
        (c.firstEndsFirst ? first : second).reset();
        driverLine("probing two\n");
        engine::writeErrorLine("ours while one silences");
        first.reset();
        second.reset();
        driverLine("after\n");
        engine::writeErrorLine("ours after");
        EXPECT_EQ(err.written(),
                  "before\nours while both silence\nours while one silences\nafter\nours after\n")
            << c.what;
    }
}

TEST(ErrorLinesTest, LinesWrittenWhileAnotherThreadSilencesAreAllWhole) {
    constexpr int kLines = 300;
    testsupport::TempDir folder("error-lines-threads");
    StandardErrorToFile err(folder.path() + "/written.txt");
    std::atomic<bool> done{false};
    std::atomic<int> silencings{0};
    std::thread silencer([&] {
        while (!done.load()) {
            engine::StandardErrorSilenced quiet;
            ++silencings;
            driverLine("a driver's line\n");
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // a device probed
        }
    });
    while (silencings.load() == 0) std::this_thread::yield();
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
        const std::string line = "line " + std::to_string(i) + " of the program";
        engine::writeErrorLine(line);
        expected += line + "\n";
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    done = true;
    silencer.join();
    // Once the silencer has ended, standard error is the file again; the driver's lines were swallowed.
    EXPECT_EQ(err.written(), expected);
}

}  // namespace
