// Plays every screen script of the contact sheet in both languages and at both sheet sizes, and checks
// from the dump's label bounds that every text shown fits where it is drawn: no text runs off the screen,
// and no two texts overlap unless the later one sits on something drawn to cover the earlier (an overlay
// above the screen, a tile over a tile).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "Scenario.h"

namespace {

using scenario::json;

// The screen scripts are written for 480x800; the larger sheet size scales every coordinate.
constexpr float kScriptWidthPx = 480.0f;
// Label boxes hold the font's whole line height; edges this close (in 480-wide pixels) still read apart.
constexpr float kToleranceAt480Px = 2.0f;

struct Size {
    int width;
    int height;
};

const Size kSizes[] = {{480, 800}, {720, 1280}};

struct Box {
    float x, y, w, h;
    static Box of(const json& node) {
        const json& b = node.at("bounds");
        return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    }
    bool contains(const Box& o, float slack) const {
        return o.x >= x - slack && o.y >= y - slack && o.x + o.w <= x + w + slack &&
               o.y + o.h <= y + h + slack;
    }
};

// The common part of two boxes; an empty one has no positive width or height.
Box overlapOf(const Box& a, const Box& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

// A node in drawing order, with the nodes above it in the tree.
struct Drawn {
    const json* node;
    size_t order;
    std::vector<size_t> ancestors;  // drawing orders, the root first
};

// A label the player can see: shown, not faded out, with text and size.
bool isShownLabel(const json& node) {
    return node.value("class", "") == "Label" && !node.value("text", "").empty() &&
           node.value("width", 0.0) > 0.0 && node.value("height", 0.0) > 0.0;
}

void collect(const json& node, std::vector<size_t> ancestors, std::vector<Drawn>& drawn,
             std::vector<size_t>& labels) {
    if (!node.value("visible", true) || node.value("opacity", 255) == 0) return;
    const size_t order = drawn.size();
    drawn.push_back({&node, order, ancestors});
    if (isShownLabel(node)) labels.push_back(order);
    ancestors.push_back(order);
    if (!node.contains("children")) return;
    for (const json& child : node.at("children")) collect(child, ancestors, drawn, labels);
}

// The script with every touch coordinate scaled to the window, truncated to whole pixels.
std::string scaledScript(const std::string& script, float factor) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        const int coordinates =
            command == "swipe"                                                                ? 4
            : (command == "tap" || command == "down" || command == "move" || command == "up") ? 2
                                                                                              : 0;
        if (coordinates == 0) {
            out << line << '\n';
            continue;
        }
        out << command;
        for (int i = 0; i < coordinates; ++i) {
            float value = 0;
            words >> value;
            out << ' ' << static_cast<int>(value * factor);
        }
        std::string rest;
        std::getline(words, rest);
        out << rest << '\n';
    }
    return out.str();
}

std::vector<std::string> screenScripts() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(GS_SOURCE_DIR) + "/tools/assets/screens")) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string describe(const json& label) {
    std::ostringstream out;
    const Box b = Box::of(label);
    out << '"' << label.value("text", "") << "\" at [" << b.x << ", " << b.y << ", " << b.w << ", " << b.h
        << "]";
    return out.str();
}

struct Walk {
    std::string script;
    bool english;
    Size size;
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.script << (walk.english ? " en " : " zh ") << walk.size.width << "x" << walk.size.height;
}

class TextFit : public testing::TestWithParam<Walk> {};

TEST_P(TextFit, EveryTextFitsOnTheScreenAndClearOfTheOthers) {
    const Walk& walk = GetParam();
    const std::string source = readBytes(std::string(GS_SOURCE_DIR) + "/tools/assets/screens/" + walk.script);
    ASSERT_FALSE(source.empty()) << walk.script;
    const float factor = static_cast<float>(walk.size.width) / kScriptWidthPx;
    const float tolerance = kToleranceAt480Px * factor;

    scenario::Scenario run;
    run.option("--size", std::to_string(walk.size.width) + "x" + std::to_string(walk.size.height));
    if (walk.english) run.option("--lang", "en");
    const scenario::Result result = run.run(scaledScript(source, factor) + "dump\nquit\n");
    ASSERT_EQ(result.exitCode, 0) << result.errorText;
    ASSERT_FALSE(result.dumps.empty()) << result.errorText;

    std::vector<Drawn> drawn;
    std::vector<size_t> labels;
    collect(result.lastDump().at("scene"), {}, drawn, labels);
    ASSERT_FALSE(labels.empty()) << walk.script << " shows no text";
    const Box screen{0, 0, static_cast<float>(walk.size.width), static_cast<float>(walk.size.height)};

    // Texts wholly beyond an edge (an announcement parked after it flew out) are not drawn at all.
    std::vector<size_t> onScreen;
    for (size_t label : labels) {
        const Box box = Box::of(*drawn[label].node);
        const Box seen = overlapOf(box, screen);
        if (seen.w <= 0 || seen.h <= 0) continue;
        EXPECT_TRUE(screen.contains(box, tolerance))
            << describe(*drawn[label].node) << " runs off the screen";
        onScreen.push_back(label);
    }

    // The later label is meant to cover the earlier when something it is drawn on, drawn after the
    // earlier label, hides their common part: a picture, or a layer over the whole screen.
    auto covers = [&](size_t lower, size_t upper, const Box& common) {
        for (size_t cover : drawn[upper].ancestors) {
            if (cover <= lower) continue;
            const json& node = *drawn[cover].node;
            const Box box = Box::of(node);
            const bool wholeScreen = screen.contains(box, 0.5f) && box.contains(screen, 0.5f);
            const bool hides = node.contains("picture") || wholeScreen;
            if (hides && box.contains(common, tolerance)) return true;
        }
        return false;
    };
    for (size_t i = 0; i < onScreen.size(); ++i) {
        for (size_t j = i + 1; j < onScreen.size(); ++j) {
            const json& lower = *drawn[onScreen[i]].node;
            const json& upper = *drawn[onScreen[j]].node;
            const Box common = overlapOf(Box::of(lower), Box::of(upper));
            if (common.w <= tolerance || common.h <= tolerance) continue;
            EXPECT_TRUE(covers(onScreen[i], onScreen[j], common))
                << describe(lower) << " and " << describe(upper) << " overlap";
        }
    }
}

std::vector<Walk> allWalks() {
    std::vector<Walk> walks;
    for (const std::string& script : screenScripts()) {
        for (const Size& size : kSizes) {
            walks.push_back({script, false, size});
            walks.push_back({script, true, size});
        }
    }
    return walks;
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, testing::ValuesIn(allWalks()),
                         [](const testing::TestParamInfo<Walk>& param) {
                             std::string name = param.param.script.substr(0, param.param.script.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (param.param.english ? "_en_" : "_zh_") +
                                    std::to_string(param.param.size.width) + "x" +
                                    std::to_string(param.param.size.height);
                         });

}  // namespace
