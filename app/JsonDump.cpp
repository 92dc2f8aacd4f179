// Builds the dump: node fields in a fixed order, children in drawing order, typed store values.
#include "app/JsonDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/InProcessHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/UserDefault.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kLargestExactInteger = 1e15;
const char* const kEngineNamespace = "engine::";

Json storeValue(const engine::UserDefault::Value& value) {
    using Type = engine::UserDefault::Value::Type;
    if (value.type == Type::BOOL) return value.text == "true";
    if (value.type == Type::INTEGER) {
        char* end = nullptr;
        long long number = std::strtoll(value.text.c_str(), &end, 10);
        if (!value.text.empty() && *end == '\0') return number;
    }
    return value.text;
}

}  // namespace

Json JsonDump::number(double value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    double rounded = std::strtod(text, nullptr);
    if (rounded == 0) return 0;  // also folds -0
    if (std::fabs(rounded) < kLargestExactInteger && rounded == std::floor(rounded)) {
        return static_cast<long long>(rounded);
    }
    return rounded;
}

std::string JsonDump::className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::string prefix = kEngineNamespace;
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

Json JsonDump::node(engine::Node& node) {
    Json out;
    out["class"] = className(node);
    out["tag"] = node.getTag();
    out["name"] = node.getName();
    out["z"] = node.getLocalZOrder();
    out["x"] = number(node.getPositionX());
    out["y"] = number(node.getPositionY());
    out["scale_x"] = number(node.getScaleX());
    out["scale_y"] = number(node.getScaleY());
    out["rotation"] = number(node.getRotation());
    out["opacity"] = node.getOpacity();
    out["visible"] = node.isVisible();
    const engine::Size& size = node.getContentSize();
    out["width"] = number(size.width);
    out["height"] = number(size.height);
    const engine::Rect bounds =
        node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    out["bounds"] = Json::array({number(bounds.origin.x), number(bounds.origin.y), number(bounds.size.width),
                                 number(bounds.size.height)});
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) out["picture"] = sprite->getPictureFile();
    if (auto* label = dynamic_cast<engine::Label*>(&node)) out["text"] = label->getString();
    out["listeners"] = engine::Director::getInstance()->getEventDispatcher().getListenerCount(&node);

    std::vector<engine::Node*> children = node.getChildren();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    Json list = Json::array();
    for (engine::Node* child : children) list.push_back(JsonDump::node(*child));
    out["children"] = std::move(list);
    return out;
}

std::string JsonDump::line(double elapsedSeconds) {
    engine::Director* director = engine::Director::getInstance();
    Json out;
    out["time"] = number(elapsedSeconds);
    out["transition"] = director->isTransitionRunning();
    engine::Scene* scene = director->getRunningScene();
    out["scene"] = scene != nullptr ? node(*scene) : Json(nullptr);

    Json store = Json::object();
    for (const auto& [key, value] : engine::UserDefault::getInstance()->getAll())
        store[key] = storeValue(value);
    out["store"] = std::move(store);

    Json requests = Json::array();
    for (const auto& request : InProcessHost::getInstance().getRequests()) {
        Json fields = Json::object();
        for (const auto& [key, value] : request) fields[key] = value;
        requests.push_back(std::move(fields));
    }
    out["host_requests"] = std::move(requests);

    Json sounds = Json::array();
    for (const auto& played : engine::AudioEngine::getInstance()->getPlayRequests()) {
        sounds.push_back(Json{{"file", played.file}, {"volume", number(played.volume)}});
    }
    out["sounds"] = std::move(sounds);
    // Label texts come from files; a broken UTF-8 sequence is replaced rather than refusing the dump.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}
