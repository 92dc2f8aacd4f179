// While the launch scene waits its tenth of a second, a renderer that decodes ahead is handed the menu the
// route will open: its pictures loaded, the quads the menu will draw prepared. What is prepared is what
// the menu then draws, the menu the host's answers turn the route to is prepared too, and nothing of the
// prepared screen is entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineStage.h"
#include "engine/platform/null/NullRenderer.h"
#include "shell/GlobalUserData.h"
#include "shell/HelloWorld.h"

namespace {

// Draws nothing; remembers the pictures it loads and the quads it is asked to prepare and to draw.
class PreparingRecorder : public engine::NullRenderer {
public:
    explicit PreparingRecorder(bool ahead) : engine::NullRenderer(480, 800), ahead_(ahead) {}

    struct Quad {
        void* texture;
        engine::Vertex vertices[4];
    };
    std::map<void*, std::string> paths;
    std::vector<std::string> loaded;
    std::vector<Quad> prepared;
    std::vector<Quad> drawn;

    void* loadTexture(const std::string& fullPath, int& width, int& height) override {
        void* handle = engine::NullRenderer::loadTexture(fullPath, width, height);
        const std::string name = fullPath.substr(fullPath.find("/assets/") + 8);
        loaded.push_back(name);
        if (handle != nullptr) paths[handle] = name;
        return handle;
    }
    bool preparesAhead() const override { return ahead_; }
    void prepareQuad(void* texture, const engine::Vertex quad[4]) override {
        prepared.push_back(Quad{texture, {quad[0], quad[1], quad[2], quad[3]}});
    }
    void drawQuad(void* texture, const engine::Vertex quad[4]) override {
        drawn.push_back(Quad{texture, {quad[0], quad[1], quad[2], quad[3]}});
    }

    std::set<std::string> preparedPictures() const {
        std::set<std::string> names;
        for (const Quad& quad : prepared)
            if (paths.count(quad.texture) != 0) names.insert(paths.at(quad.texture));
        return names;
    }
    bool loadedPicture(const std::string& name) const {
        return std::find(loaded.begin(), loaded.end(), name) != loaded.end();
    }

private:
    bool ahead_;
};

bool sameQuad(const PreparingRecorder::Quad& a, const PreparingRecorder::Quad& b) {
    if (a.texture != b.texture) return false;
    for (int i = 0; i < 4; ++i) {
        const engine::Vertex &p = a.vertices[i], &q = b.vertices[i];
        if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v || p.r != q.r || p.g != q.g || p.b != q.b ||
            p.a != q.a)
            return false;
    }
    return true;
}

class LaunchPreparationTest : public EngineStage {
protected:
    // A first launch (an empty store, the star game shown or not) with the recorder under the engine:
    // the launch scene comes in and its first frame runs.
    void launch(PreparingRecorder& recorder, bool starGameShown) {
        engine::UserDefault::closeStore();
        engine::UserDefault::setStorePath("");
        GlobalUserData::setCanShowGlimmoGame(starGameShown);
        engine::Renderer::setCurrent(&recorder);
        director()->replaceScene(HelloWorld::createScene());
        frames(1);
    }
    static std::string runningLayer() {
        engine::Scene* running = director()->getRunningScene();
        if (running == nullptr || running->getChildren().empty()) return "";
        engine::Node* layer = running->getChildren().front();
        if (dynamic_cast<HelloWorld*>(layer) != nullptr) return "launch";
        return "other";
    }
    // Back to the stage's own renderer and an empty scene, the recorder's pictures gone.
    void leave() {
        director()->reset();
        director()->runWithScene(engine::Scene::create());
        frames(1);
        engine::TextureCache::getInstance().removeAllTextures();
        engine::Renderer::setCurrent(&platform->renderer());
    }
};

struct RouteCase {
    const char* what;
    bool starGameShown;
    std::vector<std::string> picturesLoaded;    // among them, loaded in the launch's first frame
    std::vector<std::string> picturesPrepared;  // quads prepared with them
};

const RouteCase routeCases[] = {
    {"the number-path menu: its pictures and bands",
     false,
     {"game2/menu/menu_logo.png", "game2/menu/menu_start.png", "game2/menu/menu_quit.png",
      "game2/background_top.png", "game2/background_bottom.png"},
     {"game2/background_top.png", "game2/background_bottom.png"}},
    {"the star menu: its pictures and background",
     true,
     {"glimmo/title_glimmo.png", "glimmo/menu_start.png", "glimmo/menu_quit.png", "glimmo/zinq.png",
      "glimmo/zinq2.png", "glimmo/background.png"},
     {"glimmo/background.png"}},
};

TEST_F(LaunchPreparationTest, TheRoutedMenuIsPreparedInTheFirstFrameAndDrawsWhatWasPrepared) {
    for (const RouteCase& c : routeCases) {
        SCOPED_TRACE(c.what);
        PreparingRecorder recorder(true);
        launch(recorder, c.starGameShown);
        EXPECT_EQ(runningLayer(), "launch");
        for (const std::string& picture : c.picturesLoaded)
            EXPECT_TRUE(recorder.loadedPicture(picture)) << picture << " was not loaded ahead";
        const std::set<std::string> prepared = recorder.preparedPictures();
        for (const std::string& picture : c.picturesPrepared)
            EXPECT_EQ(prepared.count(picture), 1u) << picture << " was not prepared";
        EXPECT_TRUE(recorder.drawn.empty()) << "preparing drew";

        // The route at a tenth of a second, then the first frame of the fade, drawn.
        frames(5);
        EXPECT_EQ(runningLayer(), "launch");
        director()->mainLoop(engine::kFrameSeconds, &recorder);
        EXPECT_EQ(runningLayer(), "other");
        for (const PreparingRecorder::Quad& quad : recorder.prepared) {
            if (recorder.paths.count(quad.texture) == 0) continue;
            const std::string& picture = recorder.paths.at(quad.texture);
            if (std::find(c.picturesPrepared.begin(), c.picturesPrepared.end(), picture) ==
                c.picturesPrepared.end())
                continue;
            const bool drawnSo =
                std::any_of(recorder.drawn.begin(), recorder.drawn.end(),
                            [&](const PreparingRecorder::Quad& d) { return sameQuad(d, quad); });
            EXPECT_TRUE(drawnSo) << picture << " was prepared at a place the menu does not draw it";
        }
        leave();
    }
}

TEST_F(LaunchPreparationTest, AHostAnswerThatTurnsTheRouteHasTheOtherMenuPreparedNextFrame) {
    PreparingRecorder recorder(true);
    launch(recorder, false);
    EXPECT_FALSE(recorder.loadedPicture("glimmo/background.png"));
    frames(1);
    EXPECT_FALSE(recorder.loadedPicture("glimmo/background.png")) << "the same route is prepared once";
    const size_t preparedBefore = recorder.prepared.size();
    // The host's answer unhides the star game: the route now opens the star menu.
    GlobalUserData::setCanShowGlimmoGame(true);
    frames(1);
    EXPECT_TRUE(recorder.loadedPicture("glimmo/background.png"));
    EXPECT_EQ(recorder.preparedPictures().count("glimmo/background.png"), 1u);
    EXPECT_GT(recorder.prepared.size(), preparedBefore);
    EXPECT_EQ(runningLayer(), "launch");
    frames(4);
    EXPECT_EQ(runningLayer(), "other") << "the route opened no menu at a tenth of a second";
    leave();
}

TEST_F(LaunchPreparationTest, ARendererThatDoesNotPrepareLoadsNothingBeforeTheRoute) {
    for (bool starGameShown : {false, true}) {
        SCOPED_TRACE(starGameShown ? "star menu" : "number-path menu");
        PreparingRecorder recorder(false);
        launch(recorder, starGameShown);
        frames(4);
        EXPECT_TRUE(recorder.loaded.empty()) << recorder.loaded.size() << " pictures loaded";
        EXPECT_TRUE(recorder.prepared.empty());
        frames(2);
        EXPECT_EQ(runningLayer(), "other");
        leave();
    }
}

}  // namespace
