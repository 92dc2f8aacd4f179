// The in-process host of the desktop and headless runners.
#include "app/InProcessHost.h"

#include <memory>

#include "engine/plugin/LocalPluginBinding.h"
#include "engine/plugin/PluginManager.h"
#include "host/PersonalJni.h"

namespace {
const char* const kSenderName = "InProcessHost";
}  // namespace

InProcessHost& InProcessHost::getInstance() {
    // Made on the heap and never deleted, so the pointers captured in install stay valid until the
    // process ends, whatever the order of static destruction.
    static InProcessHost* host = new InProcessHost();
    return *host;
}

void InProcessHost::configure(Mode newMode, bool newAnswerPoints, int newPoints) {
    mode = newMode;
    answerPoints = newAnswerPoints;
    points = newPoints;
}

void InProcessHost::install() {
    // A second call must not add the plugin source twice.
    if (installed) {
        return;
    }
    installed = true;
    engine::PluginManager::getInstance()->addSource(
        [this](const std::string& name) -> std::unique_ptr<engine::PluginBinding> {
            // Null tells the manager that this source does not have the plugin.
            if (name != PersonalJni::kPluginName) {
                return nullptr;
            }
            auto binding =
                std::make_unique<engine::LocalPluginBinding>(static_cast<int>(engine::PluginType::Custom));
            HostTransport* transport = this;
            binding->addMethod(PersonalJni::kHostMethod, engine::kStringMapMethodSignature,
                               [transport](const engine::StringMap& pairs) { transport->send(pairs); });
            return binding;
        });
}

// Every request is recorded and forwarded, even one without a type, which then gets no answer.
// Answers are only queued here, so the caller never gets one from inside its own request.
void InProcessHost::send(const std::map<std::string, std::string>& request) {
    requests.push_back(request);
    if (forwarder) {
        forwarder(request);
    }
    auto type = request.find("type");
    if (type == request.end()) {
        return;
    }
    // The mode governs this answer alone. The points answer depends on answerPoints: with points
    // at 250 it queues code 12000 with "250".
    if (type->second == "can_show_other_game" && mode == Mode::Unlocked) {
        pendingAnswers.emplace_back(kCanShowOtherGameCode, std::string());
    } else if (type->second == "get_wall_points" && answerPoints) {
        pendingAnswers.emplace_back(kWallPointsCode, std::to_string(points));
    }
}

void InProcessHost::deliverPendingAnswers() {
    // Answers asked for while these are handled wait for the next frame.
    std::vector<std::pair<int, std::string>> answers;
    // The swap also keeps the loop valid, as a handler that sends a request appends to
    // pendingAnswers and not to the list being walked.
    answers.swap(pendingAnswers);
    for (const auto& answer : answers) {
        deliverAnswer(answer.first, answer.second);
    }
}

// The queue has no lock, so call this on the thread that runs the frames.
void InProcessHost::queueAnswer(int code, const std::string& text) {
    pendingAnswers.emplace_back(code, text);
}

void InProcessHost::deliverAnswer(int code, const std::string& text) {
    PersonalJni::onNativeCall(kSenderName, code, text);
}
