// The host of the desktop and headless runners: it takes the same requests as the app's Java side,
// records them, and answers on the main thread at the start of the next frame.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/HostCode.h"
#include "host/HostTransport.h"

class InProcessHost : public HostTransport {
public:
    enum class Mode { Unlocked, Silent };

    static InProcessHost& getInstance();

    // Unlocked answers "can_show_other_game" with code 10000; Silent never answers. With points set,
    // "get_wall_points" is answered with code 12000 and that number.
    void configure(Mode mode, bool answerPoints, int points);
    // Makes this host the bridge's transport, so the plugin "PersonalJniHelper" loads in-process.
    void install();
    // Called by the runner at the start of every frame: hands over the answers queued so far.
    void deliverPendingAnswers();
    // Queues an answer for the start of the next frame, as an answer from another thread would be.
    void queueAnswer(int code, const std::string& text);
    // Hands every request to forward as well, e.g. to a host outside the program.
    using Forwarder = std::function<void(const std::map<std::string, std::string>& request)>;
    void setForwarder(Forwarder forward) { forwarder = std::move(forward); }
    // Delivers an answer at once, the way the host's native callback does (the runner's `host` command).
    void deliverAnswer(int code, const std::string& text);
    const std::vector<std::map<std::string, std::string>>& getRequests() const { return requests; }

    // Records one request and queues the answer it calls for.
    void send(const std::map<std::string, std::string>& request) override;

    static constexpr int kCanShowOtherGameCode = static_cast<int>(HostCode::CAN_SHOW_OTHER_GAME);
    static constexpr int kWallPointsCode = static_cast<int>(HostCode::WALL_POINTS);

private:
    InProcessHost() = default;
    Mode mode = Mode::Unlocked;
    bool answerPoints = false;
    int points = 0;
    bool installed = false;
    std::vector<std::map<std::string, std::string>> requests;
    std::vector<std::pair<int, std::string>> pendingAnswers;
    Forwarder forwarder;
};
