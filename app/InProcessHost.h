// The host of the desktop and headless runners: it takes the same requests as the app's Java side,
// records them, and answers on the main thread at the start of the next frame.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class InProcessHost {
public:
    enum class Mode { Unlocked, Silent };

    static InProcessHost& getInstance();

    // Unlocked answers "can_show_other_game" with code 10000; Silent never answers. With points set,
    // "get_wall_points" is answered with code 12000 and that number.
    void configure(Mode mode, bool answerPoints, int points);
    // Makes this host the bridge's transport, so the plugin "PersonalJniHelper" loads in-process.
    void install();
    // Called by the runner at the start of every frame.
    void deliverPendingAnswers();
    // Delivers an answer at once, the way the host's native callback does (the runner's `host` command).
    void deliverAnswer(int code, const std::string& text);
    const std::vector<std::map<std::string, std::string>>& getRequests() const { return requests; }

    void onRequest(const std::map<std::string, std::string>& request);

private:
    InProcessHost() = default;
    Mode mode = Mode::Unlocked;
    bool answerPoints = false;
    int points = 0;
    std::vector<std::map<std::string, std::string>> requests;
    std::vector<std::pair<int, std::string>> pendingAnswers;
};
