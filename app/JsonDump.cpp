// Builds the dump: node fields in a fixed order, children in drawing order, typed store values.
#include "app/JsonDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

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

// Whole numbers below this fit both a double and a long long exactly (doubles are exact up to
// 2^53, about 9.007e15), so the cast to an integer loses nothing.
constexpr double kLargestExactInteger = 1e15;
// Below this, %.6g keeps every digit of a whole number: 999999 stays 999999, while 1234567 would
// round to 1.23457e+06.
constexpr double kLargestSixDigitInteger = 1e6;
const char* const kEngineNamespace = "engine::";

// The store holds each value as text beside its type; the type picks the JSON form, and whatever
// is neither a bool nor a readable integer is printed as its text.
Json storeValue(const engine::UserDefault::Value& value) {
    using Type = engine::UserDefault::Value::Type;
    if (value.type == Type::BOOL) return value.text == "true";
    if (value.type == Type::INTEGER) {
        char* end = nullptr;
        long long number = std::strtoll(value.text.c_str(), &end, 10);
        // Both tests are needed: empty text also leaves end on the terminator and would read as 0,
        // and "12a" stops at the 'a'. Either one falls through to the string form.
        if (!value.text.empty() && *end == '\0') return number;
    }
    return value.text;
}

}  // namespace

Json JsonDump::number(double value) {
    // JSON has no NaN or infinity, so they become null.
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
    // __cxa_demangle returns memory from malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // When demangling fails, the mangled name is used, so the result still tells classes apart.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::string prefix = kEngineNamespace;
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

// The order of the assignments is the order of the keys, because ordered_json keeps insertion
// order. appendNode writes the same fields by hand, so a field added, moved or renamed here has to
// change there too.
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
    // The content rectangle, with its origin at (0, 0) in the node's own space, is carried into
    // world space, so the transforms of the node's parents count here, unlike in x and y above.
    const engine::Rect bounds =
        node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    out["bounds"] = Json::array({number(bounds.origin.x), number(bounds.origin.y), number(bounds.size.width),
                                 number(bounds.size.height)});
    // The picture and text keys exist only for sprites and labels, classes derived from them
    // included; other nodes leave the key out instead of printing null.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) out["picture"] = sprite->getPictureFile();
    if (auto* label = dynamic_cast<engine::Label*>(&node)) out["text"] = label->getString();
    out["listeners"] = engine::Director::getInstance()->getEventDispatcher().getListenerCount(&node);

    // The sort works on a copy, so dumping does not reorder the node's own list. Being stable, it
    // keeps siblings of equal z in list order: z values 1, 0, 1 come out as the second, the first,
    // the third.
    std::vector<engine::Node*> children = node.getChildren();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    // Made an array explicitly, because a default Json is null and a node without children would
    // print null instead of [].
    Json list = Json::array();
    for (engine::Node* child : children) list.push_back(JsonDump::node(*child));
    out["children"] = std::move(list);
    return out;
}

void JsonDump::appendNumber(std::string& out, double value) {
    // The text of number(value).dump(), without building the JSON value.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // A whole number below a million keeps all its digits in six (and -0 is 0).
    if (std::fabs(value) < kLargestSixDigitInteger && value == std::floor(value)) {
        // The cast turns -0.0 into plain 0, which matches the zero case in number().
        appendInteger(out, static_cast<long long>(value));
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    // The library's shortest form of what the six digits read as (not always those six digits).
    const double rounded = std::strtod(text, nullptr);
    // Rounding can turn a larger value into a whole number: 1234567 reads back as 1234570 and is
    // printed without exponent or fraction, as number() does it.
    if (std::fabs(rounded) < kLargestExactInteger && rounded == std::floor(rounded)) {
        appendInteger(out, static_cast<long long>(rounded));
        return;
    }
    // The buffer can be reused, since rounded has already been read from it. to_chars writes no
    // terminator, so the length comes from the returned end. It belongs to the library's detail
    // namespace, not its public interface, so check this call when the library is updated.
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, rounded);
    out.append(text, static_cast<size_t>(end - text));
}

void JsonDump::appendInteger(std::string& out, long long value) {
    // The longest long long, -9223372036854775808, takes 20 characters, so the conversion always
    // fits and its error code needs no check.
    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

void JsonDump::appendString(std::string& out, const std::string& text) {
    // Plain printable ASCII goes as it is; anything that needs escaping or checking as UTF-8 goes
    // through the JSON library, so every string reads exactly as its dump() prints it.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            // The library gets the whole string, and nothing has been appended yet, so no
            // half-written text is left behind. The replace handler puts U+FFFD in place of
            // invalid UTF-8, where the default handler would throw.
            out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

namespace {

// Keyed by the dynamic type, so each class is demangled once per process. The returned reference
// stays valid as the map grows, because unordered_map does not move its elements on a rehash. The
// static map has no lock around it.
const std::string& cachedClassName(const engine::Node& node) {
    // Demangling is slow and a scene holds few classes.
    static std::unordered_map<std::type_index, std::string> names;
    auto found = names.find(std::type_index(typeid(node)));
    if (found == names.end())
        found = names.emplace(std::type_index(typeid(node)), JsonDump::className(node)).first;
    return found->second;
}

// The key goes out unescaped, so pass only fixed names without quotes or backslashes; keys that
// come from data, such as those of the store, go through appendString.
void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace

// Must print exactly what node(n).dump() prints: the same keys, order and number forms. Each field
// writes its own trailing comma, and children comes last without one, so a new field belongs
// before children and needs its comma.
void JsonDump::appendNode(std::string& out, engine::Node& node) {
    out += '{';
    appendKey(out, "class");
    appendString(out, cachedClassName(node));
    out += ',';
    appendKey(out, "tag");
    appendInteger(out, node.getTag());
    out += ',';
    appendKey(out, "name");
    appendString(out, node.getName());
    out += ',';
    appendKey(out, "z");
    appendInteger(out, node.getLocalZOrder());
    out += ',';
    appendKey(out, "x");
    appendNumber(out, node.getPositionX());
    out += ',';
    appendKey(out, "y");
    appendNumber(out, node.getPositionY());
    out += ',';
    appendKey(out, "scale_x");
    appendNumber(out, node.getScaleX());
    out += ',';
    appendKey(out, "scale_y");
    appendNumber(out, node.getScaleY());
    out += ',';
    appendKey(out, "rotation");
    appendNumber(out, node.getRotation());
    out += ',';
    appendKey(out, "opacity");
    appendInteger(out, node.getOpacity());
    out += ',';
    appendKey(out, "visible");
    out += node.isVisible() ? "true" : "false";
    out += ',';
    const engine::Size& size = node.getContentSize();
    appendKey(out, "width");
    appendNumber(out, size.width);
    out += ',';
    appendKey(out, "height");
    appendNumber(out, size.height);
    out += ',';
    const engine::Rect bounds =
        node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    appendKey(out, "bounds");
    out += '[';
    appendNumber(out, bounds.origin.x);
    out += ',';
    appendNumber(out, bounds.origin.y);
    out += ',';
    appendNumber(out, bounds.size.width);
    out += ',';
    appendNumber(out, bounds.size.height);
    out += "],";
    // The optional fields bring their own comma, so leaving one out leaves no gap in the object.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) {
        appendKey(out, "picture");
        appendString(out, sprite->getPictureFile());
        out += ',';
    }
    if (auto* label = dynamic_cast<engine::Label*>(&node)) {
        appendKey(out, "text");
        appendString(out, label->getString());
        out += ',';
    }
    appendKey(out, "listeners");
    appendInteger(out, static_cast<long long>(
                           engine::Director::getInstance()->getEventDispatcher().getListenerCount(&node)));
    out += ',';
    appendKey(out, "children");
    out += '[';
    std::vector<engine::Node*> children = node.getChildren();
    // The same stable order by z as in node(); a different order here would make the two texts
    // differ.
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (size_t i = 0; i < children.size(); ++i) {
        if (i > 0) out += ',';
        appendNode(out, *children[i]);
    }
    out += "]}";
}

std::string JsonDump::line(double elapsedSeconds) {
    // Written out field by field in the order and the form of the JSON library's dump: a scene of a
    // hundred nodes built as JSON values costs more than the frames of a second of play.
    engine::Director* director = engine::Director::getInstance();
    std::string out;
    // Room up front spares repeated copying as the text grows; a longer dump still grows past it.
    out.reserve(16384);
    out += '{';
    appendKey(out, "time");
    appendNumber(out, elapsedSeconds);
    out += ',';
    appendKey(out, "transition");
    out += director->isTransitionRunning() ? "true" : "false";
    out += ',';
    appendKey(out, "scene");
    engine::Scene* scene = director->getRunningScene();
    // Without a running scene the key stays and its value is null, so the line has the same
    // top-level keys every time.
    if (scene != nullptr) {
        appendNode(out, *scene);
    } else {
        out += "null";
    }
    out += ',';

    appendKey(out, "store");
    out += '{';
    bool first = true;
    for (const auto& [key, value] : engine::UserDefault::getInstance()->getAll()) {
        if (!first) out += ',';
        first = false;
        appendString(out, key);
        out += ':';
        // Strings in the store may hold broken UTF-8; with the replace handler they cannot make
        // the dump throw.
        out += storeValue(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    out += "},";

    appendKey(out, "host_requests");
    // Explicit array and object, so that no requests print as [] and a request without fields as
    // {}, not as null.
    Json requests = Json::array();
    for (const auto& request : InProcessHost::getInstance().getRequests()) {
        Json fields = Json::object();
        for (const auto& [key, value] : request) fields[key] = value;
        requests.push_back(std::move(fields));
    }
    out += requests.dump(-1, ' ', false, Json::error_handler_t::replace);
    out += ',';

    appendKey(out, "sounds");
    out += '[';
    // The flag served the store entries above and has to start over for this list, or its first
    // entry would get a comma before it.
    first = true;
    for (const auto& played : engine::AudioEngine::getInstance()->getPlayRequests()) {
        if (!first) out += ',';
        first = false;
        out += '{';
        appendKey(out, "file");
        appendString(out, played.file);
        out += ',';
        appendKey(out, "volume");
        appendNumber(out, played.volume);
        out += '}';
    }
    out += "]}";
    return out;
}
