// WebGL drawing: one shader for textured and solid quads (solid ones sample a white texel), textures from
// PNG files decoded with stb_image, render targets as framebuffers, read-back and PNG output.
#include "engine/platform/web/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "stb_image.h"
#include "stb_image_write.h"

namespace engine {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kVerticesPerQuad = 4;
constexpr int kIndicesPerQuad = 6;
// Quads per draw call: indices are 16-bit in WebGL 1.
constexpr size_t kMaxQuadsPerBatch = 16000;
// A picture from a file is uploaded at its own size, then redrawn at the largest size frames draw it at
// (in the pixels it lands on) once no frame has drawn it larger for this many frames: a picture growing
// in is shrunk once it stands still, not every frame. Drawn larger later, it is uploaded again from its
// file.
constexpr unsigned kFramesBeforeShrinking = 30;
// Quads reaching this close to a side of the screen (game units) count as drawn at its edge.
constexpr float kEdgeBandUnits = 2.0f;
constexpr uint32_t kHashSeed = 2166136261u;
constexpr uint32_t kHashPrime = 16777619u;

uint32_t mixBytes(uint32_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kHashPrime;
    return hash;
}

// Shrinking gives back less than this share of a texture's pixels is not worth the redraw.
constexpr double kLeastShareShrunk = 0.25;
constexpr GLint kPositionAttribute = 0;
constexpr GLint kColorAttribute = 1;
constexpr GLint kTexCoordAttribute = 2;
// The longest side of a render target: every WebGL device takes textures this large.
constexpr float kLargestTargetPx = 4096.0f;

// Scale and offset turn pixels into clip space, which runs from -1 to 1. For a screen 800 wide
// they are 2/800 and -1, so x 0, 400 and 800 land on -1, 0 and 1.
const char* const kVertexShader = R"(
attribute vec2 position;
attribute vec4 color;
attribute vec2 texCoord;
uniform vec2 scale;
uniform vec2 offset;
varying vec4 vColor;
varying vec2 vTexCoord;
void main() {
    gl_Position = vec4(position * scale + offset, 0.0, 1.0);
    vColor = color;
    vTexCoord = texCoord;
}
)";

// Texel and vertex colour are multiplied, so a white texel leaves the vertex colour as it is; that
// is how one program serves solid quads too.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec4 vColor;
varying vec2 vTexCoord;
void main() {
    gl_FragColor = texture2D(picture, vTexCoord) * vColor;
}
)";

// Returns 0, which is no valid shader name, when the source does not compile.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Clamped edges and filtering without mipmaps are what WebGL 1 demands of textures whose sides are
// not powers of two; otherwise they sample as black. Null pixels reserve the storage without a
// picture, as render targets need. The new texture stays bound afterwards.
GLuint makeTexture(int width, int height, const uint8_t* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

}  // namespace

struct WebGlRenderer::Texture {
    GLuint name = 0;
    GLuint framebuffer = 0;  // only for render targets
    int width = 0;           // the texture's own pixels
    int height = 0;
    // A render target's size in units of the output; its pixels are as many as the canvas shows there.
    float unitsWide = 0;
    float unitsHigh = 0;
    // A picture from a file: where it came from, its size in the file (what the scene was told), the
    // largest size a frame has drawn it at, and the frame that last made that larger.
    std::string path;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int drawnWidth = 0;
    int drawnHeight = 0;
    unsigned grewAt = 0;
    // Changes whenever the texture's pixels may have changed (new, uploaded again, drawn into).
    unsigned version = 0;
};

struct WebGlRenderer::Gl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0;
    // The value GL itself gives for a uniform that is not found; setting a uniform at -1 does
    // nothing.
    GLint scale = -1;
    GLint offset = -1;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    Texture white;
};

std::unique_ptr<WebGlRenderer> WebGlRenderer::create(const std::string& selector, int width, int height) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    // The browser may empty the canvas once it has been shown, so pixels have to be read back
    // before control returns to the browser after drawing.
    attributes.preserveDrawingBuffer = false;
    auto gl = std::make_unique<Gl>();
    gl->context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (gl->context <= 0 || emscripten_webgl_make_context_current(gl->context) != EMSCRIPTEN_RESULT_SUCCESS)
        return nullptr;

    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0) return nullptr;
    gl->program = glCreateProgram();
    glAttachShader(gl->program, vertex);
    glAttachShader(gl->program, fragment);
    // Bindings take effect only when the program is linked, so they must come before
    // glLinkProgram.
    glBindAttribLocation(gl->program, kPositionAttribute, "position");
    glBindAttribLocation(gl->program, kColorAttribute, "color");
    glBindAttribLocation(gl->program, kTexCoordAttribute, "texCoord");
    glLinkProgram(gl->program);
    // The program still holds both shaders, so GL only marks them here and frees them together
    // with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(gl->program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return nullptr;
    // Uniforms are written to the program in use, so this has to precede glUniform1i. The program
    // stays in use, and applyTarget relies on that.
    glUseProgram(gl->program);
    gl->scale = glGetUniformLocation(gl->program, "scale");
    gl->offset = glGetUniformLocation(gl->program, "offset");
    // Unit 0 is the one active by default, and thus the one that glBindTexture in flush binds to.
    glUniform1i(glGetUniformLocation(gl->program, "picture"), 0);

    // Every batch uses the same quad indices, so they are uploaded once for the largest batch.
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuadsPerBatch * kIndicesPerQuad);
    for (size_t quad = 0; quad < kMaxQuadsPerBatch; ++quad) {
        // The last quad starts at 15999 * 4 = 63996 and ends at 63999, which still fits into 16
        // bits.
        const auto base = static_cast<uint16_t>(quad * kVerticesPerQuad);
        // Two triangles share the diagonal from corner 0 to corner 2, so callers must give the
        // corners in order around the quad. The second quad gets 4, 5, 6, 4, 6, 7.
        for (uint16_t corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + corner));
    }
    glGenBuffers(1, &gl->indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gl->vertexBuffer);
    // The attribute pointers below remember the buffer bound at this moment. As flush refills this
    // same buffer, they need no setting again.
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // The GL_TRUE makes bytes arrive in the shader as 0 to 1, so 255 becomes 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));

    const uint8_t white[kBytesPerPixel] = {255, 255, 255, 255};
    gl->white.name = makeTexture(1, 1, white);
    gl->white.width = gl->white.height = 1;
    // Colour blends over what is below; alpha accumulates, as the desktop renderer's blend mode does.
    glEnable(GL_BLEND);
    // Alpha has its own factors: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the
    // colour's factors it would be 0.5, and a render target would turn out too transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return std::unique_ptr<WebGlRenderer>(new WebGlRenderer(width, height, std::move(gl)));
}

WebGlRenderer::WebGlRenderer(int width, int height, std::unique_ptr<Gl> gl)
    : width_(width), height_(height), gl_(std::move(gl)) {
    // Room for a full batch is taken once; clearing keeps the capacity, so collecting quads does
    // not allocate again.
    vertices_.reserve(kMaxQuadsPerBatch * kVerticesPerQuad);
}

// The GL objects are deleted before the context they live in. Textures and targets handed out are
// not tracked here, so their users must destroy them while the renderer still exists.
WebGlRenderer::~WebGlRenderer() {
    glDeleteTextures(1, &gl_->white.name);
    glDeleteBuffers(1, &gl_->vertexBuffer);
    glDeleteBuffers(1, &gl_->indexBuffer);
    glDeleteProgram(gl_->program);
    emscripten_webgl_destroy_context(gl_->context);
}

Size WebGlRenderer::getOutputSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

void* WebGlRenderer::loadTexture(const std::string& fullPath, int& width, int& height) {
    int channels = 0;
    stbi_uc* pixels = stbi_load(fullPath.c_str(), &width, &height, &channels, kBytesPerPixel);
    if (pixels == nullptr) return nullptr;
    auto* texture = static_cast<Texture*>(createTexture(pixels, width, height));
    stbi_image_free(pixels);
    if (texture != nullptr) {
        texture->path = fullPath;
        texture->pictureWidth = width;
        texture->pictureHeight = height;
        texture->grewAt = frameNumber_;
        pictures_.insert(texture);
    }
    return texture;
}

WebGlRenderer::TextureBytes WebGlRenderer::textureBytes() const {
    TextureBytes bytes;
    for (const Texture* picture : pictures_)
        bytes.pictures += static_cast<size_t>(picture->width) * picture->height * kBytesPerPixel;
    bytes.others = otherTextureBytes_;
    return bytes;
}

void* WebGlRenderer::createTexture(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    flush();
    auto* texture = new Texture();
    texture->name = makeTexture(width, height, rgba);
    texture->version = ++textureVersions_;
    texture->width = width;
    texture->height = height;
    otherTextureBytes_ += static_cast<size_t>(width) * height * kBytesPerPixel;
    return texture;
}

void WebGlRenderer::destroyTexture(void* texture) {
    if (texture == nullptr) return;
    auto* doomed = static_cast<Texture*>(texture);
    if (batchTexture_ == doomed) flush();
    if (target_ == doomed) setRenderTarget(nullptr);
    const auto drawsDoomed = [doomed](const Batch& batch) { return batch.texture == doomed; };
    if (std::any_of(frameBatches_.begin(), frameBatches_.end(), drawsDoomed)) {
        // What the screen's frame drew with it so far goes to the drawing buffer now, and the kept frame
        // can no longer be drawn again: the next one is drawn whatever it holds.
        if (inFrame_) drawRecorded(batchesDrawn_);
        frameLost_ = true;
        drawNextFrame_ = true;
    }
    if (pictures_.erase(doomed) == 0)
        otherTextureBytes_ -= static_cast<size_t>(doomed->width) * doomed->height * kBytesPerPixel;
    glDeleteTextures(1, &doomed->name);
    if (doomed->framebuffer != 0) glDeleteFramebuffers(1, &doomed->framebuffer);
    delete doomed;
}

void WebGlRenderer::applyTarget() {
    if (target_ != nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_->framebuffer);
        glViewport(0, 0, target_->width, target_->height);
        // A target's first row is the top of its picture (v downwards), so y is drawn downwards there.
        glUniform2f(gl_->scale, 2.0f / target_->unitsWide, -2.0f / target_->unitsHigh);
        glUniform2f(gl_->offset, -1.0f, 1.0f);
        pixelsPerUnitX_ = static_cast<float>(target_->width) / target_->unitsWide;
        pixelsPerUnitY_ = static_cast<float>(target_->height) / target_->unitsHigh;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The page sizes the canvas to the device's pixels, again whenever the screen turns.
    emscripten_webgl_get_drawing_buffer_size(gl_->context, &bufferWidth_, &bufferHeight_);
    glViewport(0, 0, bufferWidth_, bufferHeight_);
    pixelsPerUnitX_ = static_cast<float>(bufferWidth_) / static_cast<float>(width_);
    pixelsPerUnitY_ = static_cast<float>(bufferHeight_) / static_cast<float>(height_);
    glUniform2f(gl_->scale, 2.0f / static_cast<float>(width_), 2.0f / static_cast<float>(height_));
    glUniform2f(gl_->offset, -1.0f, -1.0f);
}

void WebGlRenderer::beginFrame(const Color4B& clearColor) {
    if (target_ != nullptr) {
        // Drawn into a render target at once: its picture is sampled by the screen's frame after it.
        vertices_.clear();
        batchTexture_ = nullptr;
        applyTarget();
        glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f,
                     clearColor.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The screen's frame is recorded and drawn at its end, unless it draws what the last drawn one did.
    drawCalls_ = 0;
    frameVertices_.clear();
    frameBatches_.clear();
    frameClear_ = clearColor;
    inFrame_ = true;
    batchesDrawn_ = 0;
    frameInBuffer_ = false;
    frameLost_ = false;
    // The page sizes the canvas to the device's pixels, again whenever the screen turns.
    emscripten_webgl_get_drawing_buffer_size(gl_->context, &bufferWidth_, &bufferHeight_);
    pixelsPerUnitX_ = static_cast<float>(bufferWidth_) / static_cast<float>(width_);
    pixelsPerUnitY_ = static_cast<float>(bufferHeight_) / static_cast<float>(height_);
    const int frame[] = {bufferWidth_, bufferHeight_, clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    edgeHash_ = mixBytes(kHashSeed, frame, sizeof frame);
    frameHash_ = edgeHash_;
}

void WebGlRenderer::drawQuad(void* texture, const Vertex quad[4]) {
    Texture* picture = texture != nullptr ? static_cast<Texture*>(texture) : &gl_->white;
    if (!picture->path.empty()) noteDrawnSize(*picture, quad);
    if (target_ == nullptr) {
        noteEdge(*picture, quad);
        frameHash_ = mixBytes(frameHash_, &picture->version, sizeof picture->version);
        frameHash_ = mixBytes(frameHash_, quad, sizeof(Vertex) * kVerticesPerQuad);
        if (frameBatches_.size() <= batchesDrawn_ || frameBatches_.back().texture != picture ||
            frameBatches_.back().count >= kMaxQuadsPerBatch)
            frameBatches_.push_back(Batch{picture, frameVertices_.size() / kVerticesPerQuad, 0});
        ++frameBatches_.back().count;
        frameVertices_.insert(frameVertices_.end(), quad, quad + kVerticesPerQuad);
        return;
    }
    if (picture != batchTexture_ || vertices_.size() >= kMaxQuadsPerBatch * kVerticesPerQuad) {
        flush();
        batchTexture_ = picture;
    }
    vertices_.insert(vertices_.end(), quad, quad + kVerticesPerQuad);
}

void WebGlRenderer::drawRecorded(size_t from) {
    Texture* const drawingInto = target_;
    target_ = nullptr;
    applyTarget();
    if (from == 0) {
        const Color4B& clear = frameClear_;
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertexBuffer);
    for (size_t i = from; i < frameBatches_.size(); ++i) {
        const Batch& batch = frameBatches_[i];
        glBindTexture(GL_TEXTURE_2D, batch.texture->name);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batch.count * kVerticesPerQuad * sizeof(Vertex)),
                     frameVertices_.data() + batch.first * kVerticesPerQuad, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count * kIndicesPerQuad), GL_UNSIGNED_SHORT,
                       nullptr);
        ++drawCalls_;
    }
    batchesDrawn_ = frameBatches_.size();
    target_ = drawingInto;
    if (target_ != nullptr) applyTarget();
}

void WebGlRenderer::noteEdge(const Texture& picture, const Vertex quad[4]) {
    float left = quad[0].x, right = quad[0].x, bottom = quad[0].y, top = quad[0].y;
    for (int i = 1; i < kVerticesPerQuad; ++i) {
        left = std::min(left, quad[i].x);
        right = std::max(right, quad[i].x);
        bottom = std::min(bottom, quad[i].y);
        top = std::max(top, quad[i].y);
    }
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    const bool onScreen = right > 0.0f && left < w && top > 0.0f && bottom < h;
    const bool atEdge = left < kEdgeBandUnits || right > w - kEdgeBandUnits || bottom < kEdgeBandUnits ||
                        top > h - kEdgeBandUnits;
    if (!onScreen || !atEdge) return;
    edgeHash_ = mixBytes(edgeHash_, &picture.version, sizeof picture.version);
    edgeHash_ = mixBytes(edgeHash_, quad, sizeof(Vertex) * kVerticesPerQuad);
}

void WebGlRenderer::flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_->name);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    const auto quads = static_cast<GLsizei>(vertices_.size() / kVerticesPerQuad);
    // The null is an offset, not a missing pointer: indices are read from the start of the bound
    // index buffer, six for each quad.
    glDrawElements(GL_TRIANGLES, quads * kIndicesPerQuad, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
}

void WebGlRenderer::noteDrawnSize(Texture& picture, const Vertex quad[4]) {
    // The quad's sides in the pixels it lands on, over the share of the picture they show: the size the
    // whole picture is drawn at.
    const float scaleX = pixelsPerUnitX_, scaleY = pixelsPerUnitY_;
    const auto side = [](const Vertex& a, const Vertex& b, float sx, float sy) {
        return std::hypot((b.x - a.x) * sx, (b.y - a.y) * sy);
    };
    const float across = std::max(std::fabs(quad[1].u - quad[0].u), std::fabs(quad[1].v - quad[0].v));
    const float up = std::max(std::fabs(quad[3].v - quad[0].v), std::fabs(quad[3].u - quad[0].u));
    if (across <= 0.0f || up <= 0.0f) return;
    const auto wholePixels = [](float length, int most) {
        return std::min(most, std::max(1, static_cast<int>(std::ceil(length))));
    };
    const int width = wholePixels(side(quad[0], quad[1], scaleX, scaleY) / across, picture.pictureWidth);
    const int height = wholePixels(side(quad[0], quad[3], scaleX, scaleY) / up, picture.pictureHeight);
    if (width <= picture.drawnWidth && height <= picture.drawnHeight) return;
    picture.drawnWidth = std::max(picture.drawnWidth, width);
    picture.drawnHeight = std::max(picture.drawnHeight, height);
    picture.grewAt = frameNumber_;
    if (picture.drawnWidth <= picture.width && picture.drawnHeight <= picture.height) return;
    // Drawn larger than the texture now holds it: back to the file's pixels (kept smaller when the file
    // can no longer be read).
    int fileWidth = 0, fileHeight = 0, channels = 0;
    stbi_uc* pixels = stbi_load(picture.path.c_str(), &fileWidth, &fileHeight, &channels, kBytesPerPixel);
    if (pixels == nullptr) return;
    if (fileWidth == picture.pictureWidth && fileHeight == picture.pictureHeight) {
        if (batchTexture_ == &picture) flush();
        glBindTexture(GL_TEXTURE_2D, picture.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, fileWidth, fileHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        picture.version = ++textureVersions_;
        picture.width = fileWidth;
        picture.height = fileHeight;
    }
    stbi_image_free(pixels);
}

void WebGlRenderer::shrinkToDrawnSize(Texture& picture) {
    if (picture.drawnWidth <= 0 || picture.drawnHeight <= 0) return;  // not drawn yet
    if (frameNumber_ - picture.grewAt < kFramesBeforeShrinking) return;
    const int width = std::min(picture.drawnWidth, picture.width);
    const int height = std::min(picture.drawnHeight, picture.height);
    const double kept =
        static_cast<double>(width) * height / (static_cast<double>(picture.width) * picture.height);
    if (kept > 1.0 - kLeastShareShrunk) return;
    // The texture drawn whole into one of the size drawn, copied as it is (no blending), with the same
    // linear sampling the frames draw it with.
    const GLuint shrunk = makeTexture(width, height, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shrunk, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        // y = 0 lands on the texture's first row, where v = 0 is: the picture's top row stays its first.
        glUniform2f(gl_->scale, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
        glUniform2f(gl_->offset, -1.0f, -1.0f);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const Vertex whole[kVerticesPerQuad] = {{0, 0, 255, 255, 255, 255, 0, 0},
                                                {w, 0, 255, 255, 255, 255, 1, 0},
                                                {w, h, 255, 255, 255, 255, 1, 1},
                                                {0, h, 255, 255, 255, 255, 0, 1}};
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, picture.name);
        glBindBuffer(GL_ARRAY_BUFFER, gl_->vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof whole, whole, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, kIndicesPerQuad, GL_UNSIGNED_SHORT, nullptr);
        glEnable(GL_BLEND);
        glDeleteTextures(1, &picture.name);
        picture.name = shrunk;
        picture.version = ++textureVersions_;
        picture.width = width;
        picture.height = height;
    } else {
        glDeleteTextures(1, &shrunk);
    }
    glDeleteFramebuffers(1, &framebuffer);
    applyTarget();
}

void WebGlRenderer::endFrame() {
    flush();
    if (target_ != nullptr) {
        lastFrameDrawCalls_ = drawCalls_;
        return;
    }
    // A frame partly drawn already (a texture it drew went away meanwhile) is drawn to its end.
    if (drawNextFrame_ || batchesDrawn_ > 0 || frameHash_ != drawnHash_) {
        drawRecorded(batchesDrawn_);
        frameInBuffer_ = true;
        drawnHash_ = frameHash_;
        drawNextFrame_ = false;
        ++framesDrawn_;
    } else {
        ++framesSkipped_;
    }
    inFrame_ = false;
    lastFrameDrawCalls_ = drawCalls_;
    ++frameNumber_;
    if (edgeHash_ != lastEdgeHash_) ++edgeChanges_;
    lastEdgeHash_ = edgeHash_;
    for (Texture* picture : pictures_) shrinkToDrawnSize(*picture);
}

Size WebGlRenderer::getPixelScale() const {
    if (target_ != nullptr)
        return Size(target_->width / target_->unitsWide, target_->height / target_->unitsHigh);
    if (bufferWidth_ <= 0 || bufferHeight_ <= 0) return Size(1.0f, 1.0f);
    return Size(static_cast<float>(bufferWidth_) / static_cast<float>(width_),
                static_cast<float>(bufferHeight_) / static_cast<float>(height_));
}

void* WebGlRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // As many pixels as the canvas shows the area with, so that what is drawn into it stays as sharp.
    const Size shown = target_ == nullptr ? getPixelScale() : Size(1.0f, 1.0f);
    float scaleX = std::max(1.0f, shown.width), scaleY = std::max(1.0f, shown.height);
    const float largest = std::max(width * scaleX, height * scaleY);
    if (largest > kLargestTargetPx) {
        scaleX *= kLargestTargetPx / largest;
        scaleY *= kLargestTargetPx / largest;
    }
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(width * scaleX)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(height * scaleY)));
    auto* target = static_cast<Texture*>(createTexture(nullptr, pixelsWide, pixelsHigh));
    target->unitsWide = static_cast<float>(width);
    target->unitsHigh = static_cast<float>(height);
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    applyTarget();
    if (!complete) {
        destroyTexture(target);
        return nullptr;
    }
    return target;
}

void WebGlRenderer::setRenderTarget(void* target) {
    flush();
    target_ = static_cast<Texture*>(target);
    if (target_ != nullptr) target_->version = ++textureVersions_;
    applyTarget();
}

bool WebGlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    flush();
    // A frame left undrawn (it showed what the canvas showed) is drawn now: the drawing buffer holds a
    // frame only in the task that drew it.
    if (!inFrame_ && !frameInBuffer_) {
        if (frameLost_ || framesDrawn_ + framesSkipped_ == 0) return false;
        drawRecorded(0);
        frameInBuffer_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    emscripten_webgl_get_drawing_buffer_size(gl_->context, &width, &height);
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
    std::vector<uint8_t> bottomUp(rowBytes * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    applyTarget();
    rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row)
        std::memcpy(rgba.data() + row * rowBytes, bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes);
    // A screen has no alpha, as on the desktop.
    for (size_t i = 3; i < rgba.size(); i += kBytesPerPixel) rgba[i] = 255;
    return true;
}

bool WebGlRenderer::savePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!readPixels(rgba, width, height)) return false;
    // The last argument is the length of a row in bytes, which matches the tight rows from
    // readPixels. A result of 0 means that writing failed.
    return stbi_write_png(path.c_str(), width, height, kBytesPerPixel, rgba.data(), width * kBytesPerPixel) !=
           0;
}

}  // namespace engine
