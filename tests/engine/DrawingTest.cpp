// What nodes draw: sprites, labels, colour layers, rectangles and particles, each as quads with the
// node's full transform, tint and opacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFadeBL.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace enginetest {
namespace {

using engine::Point2D;

// The tests count on the recording renderer giving this picture a size of 64 x 32 unless they
// change it.
constexpr const char* kPicture = "glimmo/particle.png";
constexpr const char* kFont = "fonts/minijz.ttf";

// Gives each test a running scene on top of the engine fixture. Tests add nodes, advance time with
// frames or drawnFrame, then read the quads the renderer recorded and the calls the rasterizer
// counted.
class DrawingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }

    // The quad's corners (bottom-left, bottom-right, top-right, top-left) as points.
    static std::vector<Point2D> corners(const RecordingRenderer::Quad& quad) {
        std::vector<Point2D> points;
        for (const engine::Vertex& v : quad.vertices) points.emplace_back(v.x, v.y);
        return points;
    }

    // Compares in the order corners gives: bottom-left, bottom-right, top-right, top-left. The
    // loop runs over the expected points, so there must be no more of them than the quad has
    // vertices.
    static void expectCorners(const RecordingRenderer::Quad& quad, const std::vector<Point2D>& expected) {
        const std::vector<Point2D> actual = corners(quad);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "corner " << i;
        }
    }

    // The scene put on stage by SetUp. Tests that replace the scene go through the Director
    // instead, since this pointer no longer names the running one after that.
    engine::Scene* scene = nullptr;
};

TEST_F(DrawingTest, ASpriteTakesThePicturesSizeAndDrawsOneQuadWithItsWorldTransformTintAndOpacity) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    scene->addChild(parent);
    engine::Sprite* sprite = engine::Sprite::create(kPicture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(64, 32));
    sprite->setPosition(10, 0);
    sprite->setColor(engine::Color3B(10, 20, 30));
    sprite->setOpacity(128);
    parent->addChild(sprite);
    drawnFrame();
    ASSERT_EQ(renderer.quads.size(), 1u);
    const RecordingRenderer::Quad& quad = renderer.quads[0];
    EXPECT_EQ(quad.texture, sprite->getTexture()->getHandle());
    // Centre at 100 + 2 * 10 = 120, 100; twice the picture's size.
    expectCorners(quad, {{56, 68}, {184, 68}, {184, 132}, {56, 132}});
    // Each corner is asked for a different channel, which samples the tint over the whole quad.
    // Red stays 10 at opacity 128, so the colour is not multiplied by the alpha.
    EXPECT_EQ(quad.vertices[0].r, 10);
    EXPECT_EQ(quad.vertices[2].g, 20);
    EXPECT_EQ(quad.vertices[3].b, 30);
    EXPECT_EQ(quad.vertices[1].a, 128);
    // The picture's top row (v = 0) is at the top of the quad.
    EXPECT_EQ(quad.vertices[0].v, 1.0f);
    EXPECT_EQ(quad.vertices[3].v, 0.0f);
}

TEST_F(DrawingTest, AMissingOrUndecodablePictureGivesAnEmptySpriteThatDrawsNothing) {
    renderer.undecodable = {"glimmo/background.png"};
    // A file that is not there, one that is there but fails to decode, a path that climbs out of
    // its folder, and no path. Each has to give a usable node rather than null, so callers can add
    // it to the scene unchecked.
    for (const char* file : {"no/such/picture.png", "glimmo/background.png", "../escape.png", ""}) {
        SCOPED_TRACE(file);
        engine::Sprite* sprite = engine::Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size::ZERO);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        scene->addChild(sprite);
    }
    drawnFrame();
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(DrawingTest, TexturesAreLoadedOncePerPathAndSetTextureKeepsThePlacement) {
    engine::Sprite* first = engine::Sprite::create(kPicture);
    engine::Sprite* second = engine::Sprite::create(kPicture);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(renderer.loadedPaths.size(), 1u);
    first->setPosition(40, 50);
    first->setScale(3);
    // The next picture loaded gets another size than the first, so the test can tell that the
    // content size follows the new texture while position and scale stay.
    renderer.pictureWidth = 10;
    renderer.pictureHeight = 12;
    first->setTexture("glimmo/block_red.png");
    EXPECT_EQ(first->getPictureFile(), "glimmo/block_red.png");
    EXPECT_EQ(first->getContentSize(), engine::Size(10, 12));
    EXPECT_EQ(first->getPosition(), Point2D(40, 50));
    EXPECT_FLOAT_EQ(first->getScale(), 3);
}

// Nothing but the cache holds the texture here, so emptying the cache must free it. Counts are
// taken against the number alive at the start.
TEST_F(DrawingTest, TexturesAreGivenBackToTheRendererWhenTheLastHolderLetsGo) {
    const int before = renderer.texturesAlive;
    engine::TextureCache::getInstance().addImage(kPicture);
    EXPECT_EQ(renderer.texturesAlive, before + 1);
    engine::TextureCache::getInstance().removeAllTextures();
    EXPECT_EQ(renderer.texturesAlive, before);
}

// How many times the renderer has loaded the asset at path.
size_t loadsOf(const RecordingRenderer& renderer, const std::string& path) {
    // The renderer logs full paths and tests name assets by relative path, so only the tail is
    // compared. The length check comes first because the subtraction is unsigned and would wrap
    // for a path shorter than the asset's name.
    return static_cast<size_t>(
        std::count_if(renderer.loadedPaths.begin(), renderer.loadedPaths.end(), [&](const std::string& full) {
            return full.size() >= path.size() &&
                   full.compare(full.size() - path.size(), path.size(), path) == 0;
        }));
}

// Counts live textures through a whole scene change, once with a fade and once without. The rule:
// when the change ends, a picture stays if the screen now shown holds it and goes if only the
// screen left did.
TEST_F(DrawingTest, AScreensPicturesAreLetGoOnceTheSceneChangeThatLeavesItEnds) {
    constexpr const char* kLeaving = "glimmo/block_red.png";   // shown only by the screen left
    constexpr const char* kStaying = "glimmo/background.png";  // shown by both screens
    constexpr const char* kMissing = "no/such/picture.png";
    constexpr const char* kSwapped = "glimmo/block_blue.png";  // shown by the incoming screen, then swapped
    for (bool fading : {true, false}) {
        SCOPED_TRACE(fading ? "through the fade" : "replaced at once");
        engine::Director* director = engine::Director::getInstance();
        // An empty scene goes on first so that no node of the earlier pass still holds a texture.
        // Only then do clearing the cache and the load log give a clean starting count.
        director->replaceScene(engine::Scene::create());
        frames(2);
        engine::TextureCache::getInstance().removeAllTextures();
        renderer.loadedPaths.clear();
        const int aliveBefore = renderer.texturesAlive;
        engine::Scene* leaving = engine::Scene::create();
        leaving->addChild(engine::Sprite::create(kLeaving));
        leaving->addChild(engine::Sprite::create(kStaying));
        leaving->addChild(engine::Sprite::create(kMissing));
        // A particle system holds its texture as a sprite does, so the count covers more than one
        // kind of holder.
        engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::createWithTotalParticles(4);
        particles->setTexture(engine::TextureCache::getInstance().addImage(kPicture));
        leaving->addChild(particles);
        director->replaceScene(leaving);
        frames(2);
        // Three pictures: the leaving one, the staying one and the particles' one. The missing
        // file adds none.
        ASSERT_EQ(renderer.texturesAlive, aliveBefore + 3);

        engine::Scene* incoming = engine::Scene::create();
        incoming->addChild(engine::Sprite::create(kStaying));
        engine::Sprite* swapped = engine::Sprite::create(kSwapped);
        incoming->addChild(swapped);
        if (fading)
            director->replaceScene(engine::TransitionFadeBL::create(1.0f, incoming));
        else
            director->replaceScene(incoming);
        if (fading) {
            // 30 frames are half of the one-second fade, with both scenes alive: the three
            // pictures before plus the one to be swapped make 4. The 40 frames further down carry
            // it past its end at 60.
            frames(30);
            EXPECT_EQ(renderer.texturesAlive, aliveBefore + 4)
                << "while the screen left is on the stage, all stay";
        }
        frames(fading ? 40 : 1);
        ASSERT_FALSE(director->isTransitionRunning());
        EXPECT_EQ(renderer.texturesAlive, aliveBefore + 2) << "the pictures of the screen left are let go";
        // A picture no longer shown on the screen that stays goes with the next scene change.
        swapped->setTexture(kLeaving);
        // Putting the running scene on again still counts as a scene change. The swapped-out
        // picture goes and the one swapped in stays, which leaves 2 alive again.
        director->replaceScene(incoming);
        frames(2);
        EXPECT_EQ(renderer.texturesAlive, aliveBefore + 2);
        EXPECT_EQ(loadsOf(renderer, kSwapped), 1u);

        // Shown again, a picture let go is loaded again; one kept is not; a missing one is not looked for.
        engine::Scene* back = engine::Scene::create();
        // The sprites are made before the change, while the cache still holds the pictures of the
        // current screen. Only the swapped-out one has to be loaded here, as the leaving one was
        // already loaded again by setTexture.
        for (const char* file : {kLeaving, kStaying, kMissing, kSwapped})
            back->addChild(engine::Sprite::create(file));
        director->replaceScene(back);
        frames(2);
        EXPECT_EQ(loadsOf(renderer, kLeaving), 2u) << "a picture let go is loaded again";
        EXPECT_EQ(loadsOf(renderer, kStaying), 1u) << "a picture every screen showed stays loaded";
        EXPECT_EQ(loadsOf(renderer, kSwapped), 2u);
        EXPECT_EQ(loadsOf(renderer, kMissing), 0u) << "a missing picture is remembered as missing";
        EXPECT_EQ(renderer.texturesAlive, aliveBefore + 3);
    }
}

// A scene that, entering the stage, asks for a picture it will show later, as a screen made ready does.
class AskingScene : public engine::Scene {
public:
    static AskingScene* create(const std::string& picture) {
        auto* scene = new AskingScene(picture);
        return engine::finishCreate(scene, scene->init());
    }
    void onEnter() override {
        engine::Scene::onEnter();
        // The result is dropped on purpose of the test: no node holds the picture, so only the
        // cache can keep it until a sprite asks for it.
        engine::TextureCache::getInstance().addImage(picture_);
    }

private:
    explicit AskingScene(const std::string& picture) : picture_(picture) {}
    std::string picture_;
};

// Tells apart two pictures that no node holds. The one asked for before the change is dropped with
// the old screen; the one asked for in onEnter, during the change, must survive it. Load counts of
// 2 and 1 show which was fetched again.
TEST_F(DrawingTest, APictureAskedForWhileAScreenLeavesStaysForTheScreenBeingMade) {
    constexpr const char* kAsked = "glimmo/block_green.png";
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache::getInstance().removeAllTextures();
    renderer.loadedPaths.clear();
    // Asked for before the change and held by nothing: it goes with the screen left.
    engine::TextureCache::getInstance().addImage(kPicture);
    director->replaceScene(AskingScene::create(kAsked));
    frames(1);
    EXPECT_EQ(loadsOf(renderer, kAsked), 1u);
    // The sprites are made only after the change is over, so they cannot be what kept a picture
    // alive through it.
    director->getRunningScene()->addChild(engine::Sprite::create(kAsked));
    director->getRunningScene()->addChild(engine::Sprite::create(kPicture));
    frames(1);
    EXPECT_EQ(loadsOf(renderer, kAsked), 1u) << "the picture asked for as the scene came in was let go";
    EXPECT_EQ(loadsOf(renderer, kPicture), 2u) << "the picture nothing held before the change stayed";
}

TEST_F(DrawingTest, ALabelMeasuresItsTextAtOnce) {
    engine::Label* label = engine::Label::createWithTTF("abcd", kFont, 20);
    // The null rasterizer measures only fonts it finds, so a size shows the asset path was resolved.
    EXPECT_EQ(label->getContentSize(), engine::Size(40, 20));
    // The cases build on one another, so their order matters. A letter is half the font size wide
    // and a line as tall as the font size: 8 letters at 30 are 120 x 30, and wrapped at 60 they
    // make two lines of four, 60 x 60. A fixed box overrides the measured size, even for empty
    // text.
    struct Case {
        const char* name;
        std::function<void()> change;
        engine::Size size;
    } cases[] = {
        {"new text", [&] { label->setString("abcdefgh"); }, {80, 20}},
        {"bigger font", [&] { label->setFontSize(30); }, {120, 30}},
        {"wrapping", [&] { label->setMaxLineWidth(60); }, {60, 60}},
        {"two lines", [&] { label->setString("ab\nabcd"); }, {60, 60}},
        {"no wrapping again", [&] { label->setMaxLineWidth(0); }, {60, 60}},
        {"a fixed box", [&] { label->setDimensions(200, 100); }, {200, 100}},
        {"empty text in a fixed box", [&] { label->setString(""); }, {200, 100}},
        {"empty text", [&] { label->setDimensions(0, 0); }, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(label->getContentSize(), c.size);
    }
}

// Measuring and rendering are counted apart because they depend on different things: measure is
// given no alignment, so turning the lines to the right costs a new picture but no new
// measurement.
TEST_F(DrawingTest, ALabelMeasuresAndRendersOnlyWhenItsTextChanges) {
    engine::Label* label = engine::Label::createWithTTF("2140", kFont, 20, engine::Size(200, 40));
    label->setMaxLineWidth(150);
    scene->addChild(label);
    // The first picture is made here, so the cases count only what their own change causes.
    drawnFrame();
    struct Case {
        const char* name;
        std::function<void()> change;
        int measures, renders;
    } cases[] = {
        {"the same text", [&] { label->setString("2140"); }, 0, 0},
        {"the same font size", [&] { label->setFontSize(20); }, 0, 0},
        {"the same box", [&] { label->setDimensions(200, 40); }, 0, 0},
        {"the same wrapping", [&] { label->setMaxLineWidth(150); }, 0, 0},
        {"an alignment that moves the picture only",
         [&] { label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM); }, 0, 0},
        {"a count-up step", [&] { label->setString("2147"); }, 1, 1},
        {"a new alignment of the lines", [&] { label->setAlignment(engine::TextHAlignment::RIGHT); }, 0, 1},
        {"a larger box", [&] { label->setDimensions(240, 40); }, 1, 1},
    };
    // Each change is followed by three frames. A label that rendered every frame would count 3
    // where 0 or 1 is expected. The counters keep growing, so only differences are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int measures = text.measureCalls, renders = text.renderCalls;
        c.change();
        for (int i = 0; i < 3; ++i) drawnFrame();
        EXPECT_EQ(text.measureCalls - measures, c.measures);
        EXPECT_EQ(text.renderCalls - renders, c.renders);
    }
}

// The family name passed in has no effect on the file used: asking for "Arial" gives the font set
// for the engine. One letter at size 10 then measures 5 x 10.
TEST_F(DrawingTest, SystemFontLabelsUseTheEnginesSystemFont) {
    engine::Label::setSystemFontFile("fonts/ClearSans-Bold.ttf");
    engine::Label* label = engine::Label::createWithSystemFont("x", "Arial", 10);
    EXPECT_EQ(label->getFontFile(), "fonts/ClearSans-Bold.ttf");
    EXPECT_EQ(label->getContentSize(), engine::Size(5, 10));
    // The setting is static, so it would otherwise carry over into later tests.
    engine::Label::setSystemFontFile("");
}

TEST_F(DrawingTest, WithoutARasterizerOrFontALabelHasNoSizeAndDrawsNothing) {
    scene->addChild(engine::Label::createWithTTF("abc", "fonts/missing.ttf", 20));
    // The first label had a rasterizer but no font file; the second has a font file but no
    // rasterizer. The frame is drawn without a rasterizer for both.
    engine::TextRasterizer::setCurrent(nullptr);
    engine::Label* label = engine::Label::createWithTTF("abc", kFont, 20);
    EXPECT_EQ(label->getContentSize(), engine::Size::ZERO);
    scene->addChild(label);
    drawnFrame();
    EXPECT_TRUE(renderer.quads.empty());
}

// The text is 40 x 20 in a box of 200 x 100, which leaves 160 across and 80 up to share out. With
// y growing upwards, top left starts at (0, 80), the centre at half of each, (80, 40), and bottom
// right at (160, 0).
TEST_F(DrawingTest, TextIsAlignedInItsFixedBox) {
    struct Case {
        const char* name;
        engine::TextHAlignment h;
        engine::TextVAlignment v;
        float x, y;  // bottom-left corner of the text in the box
    } cases[] = {
        {"top left", engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP, 0, 80},
        {"centred", engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER, 80, 40},
        {"bottom right", engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM, 160, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        engine::Label* label =
            engine::Label::createWithTTF("abcd", kFont, 20, engine::Size(200, 100), c.h, c.v);
        // With the anchor at the bottom-left corner and no position set, the box starts at the
        // scene's origin, so quad coordinates are box coordinates.
        label->setAnchorPoint(Point2D());
        // The text colour travels in the vertices, and its alpha of 255 combined with an opacity
        // of 51 gives 51.
        label->setTextColor(engine::Color4B(200, 100, 50, 255));
        label->setOpacity(51);
        scene->addChild(label);
        drawnFrame();
        ASSERT_EQ(renderer.quads.size(), 1u);
        expectCorners(renderer.quads[0],
                      {{c.x, c.y}, {c.x + 40, c.y}, {c.x + 40, c.y + 20}, {c.x, c.y + 20}});
        EXPECT_EQ(renderer.quads[0].vertices[0].r, 200);
        EXPECT_EQ(renderer.quads[0].vertices[0].a, 51);
    }
}

TEST_F(DrawingTest, ALabelIsRasterisedAtThePixelsItIsShownAtAndDrawnInItsOwnBox) {
    // "abcd" at 20 measures 40 x 20: the quad covers that box (moved at most half a surface pixel onto
    // the surface's pixels), whatever size its picture was rendered at.
    struct Case {
        // The font size rendered is 20 times the parent's scale times the larger of the two pixel
        // scales, and never below 20. On the large canvas 20 * 0.5 * 2.5 gives 25, while 20 * 0.25
        // * 2 would be 10 and stays at 20.
        const char* name;
        engine::Size pixelScale;
        float parentScale;
        float fontRendered;
    } cases[] = {
        {"at the surface's own size", {1, 1}, 1, 20},
        {"on a canvas of three pixels a unit", {3, 3}, 1, 60},
        {"on a phone's canvas, the axes a little apart", {2.4375f, 2.44f}, 1, 20 * 2.44f},
        {"enlarged by its parent", {1, 1}, 2, 40},
        {"shrunk by its parent on a large canvas", {2.5f, 2.5f}, 0.5f, 25},
        {"shrunk below its font size", {2, 2}, 0.25f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        renderer.pixelScale = c.pixelScale;
        engine::Node* parent = engine::Node::create();
        // The fractions put the label between pixels, so that moving it onto the pixel grid, or
        // leaving it alone, shows in the corners.
        parent->setPosition(100.3f, 200.7f);
        parent->setScale(c.parentScale);
        scene->addChild(parent);
        engine::Label* label = engine::Label::createWithTTF("abcd", kFont, 20);
        label->setAnchorPoint(Point2D());
        label->setPosition(10.2f, 5.1f);
        parent->addChild(label);
        // Layout must not depend on the surface: the content size is the same in each case,
        // whatever size the picture is made at.
        EXPECT_EQ(label->getContentSize(), engine::Size(40, 20));
        drawnFrame();
        EXPECT_NEAR(text.renderedFontSize, c.fontRendered, 1e-3f);
        ASSERT_EQ(renderer.quads.size(), 1u);
        const float k = c.parentScale;
        const float x = 100.3f + 10.2f * k, y = 200.7f + 5.1f * k;
        const std::vector<Point2D> quad = corners(renderer.quads[0]);
        const float sx = c.pixelScale.width, sy = c.pixelScale.height;
        const float enlarged = c.fontRendered / 20;
        // Half a surface pixel is 0.5 / sx in scene units, for example a sixth of a unit on a
        // canvas of three pixels a unit.
        EXPECT_NEAR(quad[0].x, x, 0.5f / sx + 1e-3f);
        EXPECT_NEAR(quad[0].y, y, 0.5f / sy + 1e-3f);
        // Within a texel: the picture's sides are whole texels.
        const float texel = k / enlarged + 1e-3f;
        // A texel covers k / enlarged scene units: with a parent scale of 0.5 and a font enlarged
        // 1.25 times, that is 0.4.
        EXPECT_NEAR(quad[2].x - quad[0].x, 40 * k, texel);
        EXPECT_NEAR(quad[2].y - quad[0].y, 20 * k, texel);
        // Only an enlarged picture is moved onto the pixel grid. For the parent scale of 2 the
        // corner belongs at (120.7, 210.9) and lands on (121, 211). A picture at the plain font
        // size keeps its exact fractional place.
        if (enlarged != 1) {
            // One texel to a surface pixel, on the pixels' edges.
            EXPECT_NEAR(quad[0].x * sx, std::round(quad[0].x * sx), 2e-3f);
            EXPECT_NEAR(quad[0].y * sy, std::round(quad[0].y * sy), 2e-3f);
        } else {
            EXPECT_NEAR(quad[0].x, x, 1e-4f);
            EXPECT_NEAR(quad[0].y, y, 1e-4f);
        }
    }
}

TEST_F(DrawingTest, ALabelRendersAgainOnlyWhenTheScaleItIsShownAtChanges) {
    engine::Label* label = engine::Label::createWithTTF("2140", kFont, 20, engine::Size(200, 40));
    label->setMaxLineWidth(150);
    scene->addChild(label);
    drawnFrame();
    // The cases run in order and each starts from the state the one before left. The wrapping
    // width must grow by the same factor as the font, or the lines would break elsewhere: 3 pixels
    // a unit give 60 and 600, and a scale of 1.5 on top gives 90 and 900.
    struct Case {
        const char* name;
        std::function<void()> change;
        int renders;
        float fontRendered, lineWidthRendered;
    } cases[] = {
        // The box wraps at its width, 200.
        {"nothing changes", [] {}, 0, 20, 200},
        {"the page turns to a canvas of 3 pixels a unit",
         [&] {
             renderer.pixelScale = {3, 3};
         },
         1, 60, 600},
        {"the same canvas", [] {}, 0, 60, 600},
        {"moved", [&] { label->setPosition(33, 44); }, 0, 60, 600},
        {"a new text at that scale", [&] { label->setString("2147"); }, 1, 60, 600},
        {"a larger scale of its own", [&] { label->setScale(1.5f); }, 1, 90, 900},
        {"back to the surface's own size",
         [&] {
             renderer.pixelScale = {1, 1};
             label->setScale(1);
         },
         1, 20, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int renders = text.renderCalls;
        c.change();
        // More than one frame, so that a label which rendered again without a change would exceed
        // the expected count.
        for (int i = 0; i < 3; ++i) drawnFrame();
        EXPECT_EQ(text.renderCalls - renders, c.renders);
        EXPECT_NEAR(text.renderedFontSize, c.fontRendered, 1e-3f);
        EXPECT_NEAR(text.renderedLineWidth, c.lineWidthRendered, 1e-3f);
        ASSERT_EQ(renderer.quads.size(), 1u);
        // The corners include the label's own scale, so the sides are divided by it below: at 1.5
        // the quad is 60 x 30, which comes back to 40 x 20.
        const std::vector<Point2D> quad = corners(renderer.quads[0]);
        // The text ("2147" or "2140", 40 x 20) keeps its place at the top middle of its 200 x 40 box.
        EXPECT_NEAR((quad[2].x - quad[0].x) / label->getScaleX(), 40, 1e-3f);
        EXPECT_NEAR((quad[2].y - quad[0].y) / label->getScaleY(), 20, 1e-3f);
    }
}

TEST_F(DrawingTest, ALabelThatCannotBeMadeLargerIsDrawnFromItsPictureAtTheFontSize) {
    // At three pixels a unit the label would want a font size of 60. In the first case the
    // rasterizer adds a line above 30, so the label falls back to 20. In the second the width
    // would be 9000 pixels, so the enlargement is held to 4096 / 3000 and the font comes to about
    // 27.3.
    struct Case {
        const char* name;
        std::string textShown;
        float extraLineAbove;
        float fontRendered;
    } cases[] = {
        // Lines that break otherwise at the larger size would not fit the measured box.
        {"lines broken otherwise at the larger size", "ab cd", 30, 20},
        // A picture stays within 4096 pixels a side: 300 letters of 10 are 3000 wide at the font size.
        {"a picture past the largest texture", std::string(300, 'a'), 0, 20 * 4096.0f / 3000},
    };
    renderer.pixelScale = {3, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        text.extraLineAbove = c.extraLineAbove;
        engine::Label* label = engine::Label::createWithTTF(c.textShown, kFont, 20);
        label->setAnchorPoint(Point2D());
        scene->addChild(label);
        drawnFrame();
        EXPECT_NEAR(text.renderedFontSize, c.fontRendered, 1e-2f);
        ASSERT_EQ(renderer.quads.size(), 1u);
        const std::vector<Point2D> quad = corners(renderer.quads[0]);
        // Within a texel of the picture made.
        const float texel = 20 / text.renderedFontSize + 1e-3f;
        // Whichever picture is used, it is stretched over the measured box, so the label keeps its
        // size on screen.
        EXPECT_NEAR(quad[2].x - quad[0].x, label->getContentSize().width, texel);
        EXPECT_NEAR(quad[2].y - quad[0].y, label->getContentSize().height, texel);
        // Counted after the first frame, which may render more than once while finding a size that
        // fits. The next frame must reuse that outcome, or such a label would cost a render every
        // frame.
        const int renders = text.renderCalls;
        drawnFrame();
        EXPECT_EQ(text.renderCalls, renders) << "tried again on the next frame";
    }
    text.extraLineAbove = 0;
}

TEST_F(DrawingTest, AColourLayerFillsTheWindowAndADrawNodeItsRectangles) {
    engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    scene->addChild(veil);
    engine::DrawNode* rects = engine::DrawNode::create();
    rects->setPosition(10, 10);
    // The two corners are given in reverse order and must still make a proper rectangle: moved by
    // the node's (10, 10), it spans 10 to 40 across and 10 to 50 up.
    rects->drawSolidRect(Point2D(30, 40), Point2D(0, 0), engine::Color4F(1, 0, 0, 0.5f));
    scene->addChild(rects);
    drawnFrame();
    ASSERT_EQ(renderer.quads.size(), 2u);
    // Plain colours are drawn with a null texture. The layer's quad comes first because it was
    // added to the scene first.
    EXPECT_EQ(renderer.quads[0].texture, nullptr);
    expectCorners(renderer.quads[0], {{0, 0}, {480, 0}, {480, 800}, {0, 800}});
    EXPECT_EQ(renderer.quads[0].vertices[0].a, 150);
    expectCorners(renderer.quads[1], {{10, 10}, {40, 10}, {40, 50}, {10, 50}});
    EXPECT_EQ(renderer.quads[1].vertices[0].r, 255);
    // Float colours become bytes by rounding: 0.5 * 255 is 127.5, which gives 128.
    EXPECT_EQ(renderer.quads[1].vertices[0].a, 128);
    rects->clear();
    veil->setVisible(false);
    drawnFrame();
    EXPECT_TRUE(renderer.quads.empty());
}

class ParticleTest : public DrawingTest {
protected:
    // Builds an upward burst without adding it to the scene, so a test can adjust it first. Up to
    // 20 particles live between 0.4 and 0.6 seconds; at 100 a second the total is reached after
    // 0.2 seconds, before the first one can die. The caller chooses how long it emits.
    engine::ParticleSystemQuad* burst(float emitSeconds) {
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::createWithTotalParticles(20);
        system->setTexture(engine::TextureCache::getInstance().addImage(kPicture));
        system->setLife(0.5f);
        system->setLifeVar(0.1f);
        system->setSpeed(100);
        system->setSpeedVar(20);
        system->setAngle(90);
        system->setAngleVar(30);
        system->setGravity(Point2D(0, -200));
        system->setStartSize(8);
        system->setEndSize(2);
        system->setEmissionRate(100);
        system->setDuration(emitSeconds);
        system->setAutoRemoveOnFinish(true);
        system->setPosition(200, 300);
        return system;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateUpToItsTotalAndRemovesItselfWhenDone) {
    engine::ParticleSystemQuad* system = burst(0.3f);
    // The system takes itself out of the scene when done, which drops the scene's hold on it. This
    // extra hold keeps the pointer valid for the checks that follow and is given back at the end.
    system->retain();
    scene->addChild(system);
    frames(6);  // 0.1 s at 100 per second
    EXPECT_NEAR(system->getParticleCount(), 10, 1);
    int most = 0;
    // In 0.3 seconds the rate alone would give 30 particles, so reaching exactly 20 shows that the
    // total caps it. These frames also run past the emission time, 26 frames being about 0.43
    // seconds, which is why the system is no longer active.
    for (int frame = 0; frame < 20; ++frame) {
        frames(1);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, system->getTotalParticles());
    EXPECT_FALSE(system->isActive());
    // One second is longer than the longest life of 0.6 seconds, so the last particle is gone and
    // the removal has happened.
    frames(60);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    system->release();
}

TEST_F(ParticleTest, ParticlesFlyFromWhereTheyWereBornAndFallWithGravity) {
    engine::ParticleSystemQuad* system = burst(engine::ParticleSystemQuad::kDurationInfinity);
    // Without spread the path can be worked out exactly. The changed rate of 60 a second gives one
    // particle a frame, hence the count of 1 after the first.
    system->setAngleVar(0);
    system->setSpeedVar(0);
    system->setLifeVar(0);
    system->setEmissionRate(60);
    scene->addChild(system);
    frames(1);
    ASSERT_EQ(system->getParticleCount(), 1);
    // The emitter moves away; the particle keeps its own course in the parent's space.
    system->setPosition(0, 0);
    frames(5);
    drawnFrame();
    ASSERT_FALSE(renderer.quads.empty());
    // The particle born first is drawn first, so the front quad is the one that left from (200,
    // 300) before the emitter moved.
    const RecordingRenderer::Quad& oldest = renderer.quads.front();
    // The middle of two opposite corners does not change as the particle shrinks from 8 towards 2.
    const float centreX = (oldest.vertices[0].x + oldest.vertices[2].x) / 2;
    const float centreY = (oldest.vertices[0].y + oldest.vertices[2].y) / 2;
    EXPECT_NEAR(centreX, 200, 1e-3f);
    // Upwards at 100 px/s slowing by 200 px/s each second, for 7 frames.
    EXPECT_GT(centreY, 300 + 7 * (100 - 200 * 7 / 60.0f) / 60 - 1);
    // With no gravity, seven frames at 100 a second would rise about 11.7, so staying below that
    // shows the pull. The lower bound, about 7.9, takes the final speed for the whole flight and
    // leaves one unit of slack.
    EXPECT_LT(centreY, 300 + 7 * 100 / 60.0f);
    EXPECT_EQ(oldest.texture, system->getTexture()->getHandle());
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // The old burst is removed before each run, so its quads do not mix with the new ones and it
    // takes no random numbers from the seeded sequence.
    auto run = [this](uint64_t seed) {
        engine::Random::seed(seed);
        scene->removeAllChildren();
        scene->addChild(burst(0.2f));
        frames(10);
        drawnFrame();
        std::vector<float> xs;
        for (const auto& quad : renderer.quads) xs.push_back(quad.vertices[0].x);
        return xs;
    };
    const std::vector<float> first = run(7);
    EXPECT_FALSE(first.empty());
    // Compared without tolerance: the same seed has to repeat the same numbers in the same order,
    // down to the last bit. A different seed must give another list, which rules out a generator
    // that ignores its seed.
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

}  // namespace
}  // namespace enginetest
