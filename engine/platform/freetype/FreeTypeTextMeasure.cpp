// One line of text sized the way SDL_ttf 2.20 sizes it when built with HarfBuzz, step for step:
//  - the face is the file's first (index 0), with the Unicode character map SDL_ttf picks, set to
//    pixelSize at 72 dpi; glyphs load with FreeType's default flags (normal hinting), and HarfBuzz reads
//    its advances through FreeType with those same flags;
//  - the text is shaped left to right, no script or language given, with the "kern" feature on (SDL_ttf's
//    default kerning, whether or not the face has a kern table); invalid UTF-8 becomes U+FFFD and a
//    character the face lacks its glyph 0, as HarfBuzz does;
//  - with the pen at (x, y) in 26.6, starting at (0, 0), a glyph's bitmap box (as FreeType sizes it when
//    loading the glyph) has its left edge at floor(x + x_offset) + bitmap_left and its top edge at
//    floor(y + ascent * 64 - y_offset) - bitmap_top, where ascent is ceil(ascender * y_scale); the pen
//    then moves by the glyph's advance;
//  - width  = max(0, right edges..., floor(x at the end)) - min(0, left edges...);
//    height = max(H, bottom edges...) - min(0, top edges...), H = ceil((ascender - descender) * y_scale);
//  - a glyph that fails to load leaves the text unmeasured; the file is read with plain reads, never
//    mapped, so a table cut short is missing rather than half there.
#include "engine/platform/freetype/FreeTypeTextMeasure.h"

#include <freetype/freetype.h>
#include <ft2build.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace engine {

namespace {

// 26.6 fixed point to whole pixels, rounding down and up.
int floor26(long value) { return static_cast<int>((value & -64) / 64); }
int ceil26(long value) { return static_cast<int>(((value + 63) & -64) / 64); }

// The character map SDL_ttf selects: a full Unicode one (Windows UCS-4) first, else the first of Windows
// Unicode, Windows Symbol, ISO Unicode or any Apple Unicode; else FreeType's own choice stays.
void selectCharacterMap(FT_Face face) {
    FT_CharMap found = nullptr;
    for (int i = 0; i < face->num_charmaps && found == nullptr; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 10) found = map;
    }
    for (int i = 0; i < face->num_charmaps && found == nullptr; ++i) {
        FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && map->encoding_id == 1) ||
            (map->platform_id == 3 && map->encoding_id == 0) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0)
            found = map;
    }
    if (found != nullptr) FT_Set_Charmap(face, found);
}

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// FreeType reads the file through this, as SDL_ttf has it read through SDL's file calls: a table cut
// short then fails to load whole, where a mapped file would hand HarfBuzz what is left of it.
unsigned long readFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto* file = static_cast<FILE*>(stream->descriptor.pointer);
    std::fseek(file, static_cast<long>(offset), SEEK_SET);
    if (count == 0) return 0;
    return static_cast<unsigned long>(std::fread(buffer, 1, count, file));
}

}  // namespace

struct FreeTypeTextMeasure::Font {
    // The pixel box of a glyph as FreeType places its bitmap: left and top from the pen, width and rows.
    struct Box {
        int left = 0, top = 0, width = 0, rows = 0;
    };

    FILE* file = nullptr;
    FT_StreamRec stream{};
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;
    int ascent = 0;
    int height = 0;
    std::unordered_map<unsigned, Box> boxes;

    ~Font() {
        if (buffer != nullptr) hb_buffer_destroy(buffer);
        if (shaper != nullptr) hb_font_destroy(shaper);
        if (face != nullptr) FT_Done_Face(face);
        if (file != nullptr) std::fclose(file);
    }

    const Box* box(unsigned glyph) {
        auto it = boxes.find(glyph);
        if (it != boxes.end()) return &it->second;
        if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0) return nullptr;
        const FT_GlyphSlot slot = face->glyph;
        Box found{slot->bitmap_left, slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                  static_cast<int>(slot->bitmap.rows)};
        // FreeType sizes the bitmap of an outline as it loads it; where it leaves the box empty, the
        // outline's metrics give it.
        if (found.left == 0 && found.top == 0 && found.width == 0 && found.rows == 0) {
            const FT_Glyph_Metrics& m = slot->metrics;
            const int minX = floor26(m.horiBearingX);
            const int maxX = ceil26(m.horiBearingX + m.width);
            const int maxY = floor26(m.horiBearingY);
            const int minY = maxY - ceil26(m.height);
            found = Box{minX, maxY, maxX - minX, maxY - minY};
        }
        return &(boxes[glyph] = found);
    }
};

FreeTypeTextMeasure::FreeTypeTextMeasure() {
    const FT_Error error = FT_Init_FreeType(&library_);
    if (error != 0) {
        library_ = nullptr;
        libraryProblem_ = "Couldn't init FreeType engine";
    }
}

FreeTypeTextMeasure::~FreeTypeTextMeasure() {
    fonts_.clear();
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

FreeTypeTextMeasure::Font* FreeTypeTextMeasure::font(const std::string& fontPath, int pixelSize,
                                                     std::string* fontProblem) {
    const auto key = std::make_pair(fontPath, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::unique_ptr<Font>& slot = fonts_[key];
    auto failed = [&](const std::string& problem) -> Font* {
        if (fontProblem != nullptr) *fontProblem = problem;
        slot.reset();
        return nullptr;
    };
    if (library_ == nullptr) return failed(libraryProblem_);
    auto opened = std::make_unique<Font>();
    // A file that cannot be opened, and one that is no font, are told apart in SDL_ttf's words.
    opened->file = std::fopen(fontPath.c_str(), "rb");
    if (opened->file == nullptr) return failed("Couldn't open " + fontPath);
    long size = -1;
    if (std::fseek(opened->file, 0, SEEK_END) == 0) size = std::ftell(opened->file);
    if (size < 0) return failed("Couldn't load font file");
    opened->stream.size = static_cast<unsigned long>(size);
    opened->stream.descriptor.pointer = opened->file;
    opened->stream.read = readFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &opened->stream;
    if (FT_Open_Face(library_, &args, 0, &opened->face) != 0) {
        opened->face = nullptr;
        return failed("Couldn't load font file");
    }
    FT_Face face = opened->face;
    selectCharacterMap(face);
    opened->shaper = hb_ft_font_create(face, nullptr);
    hb_ft_font_set_load_flags(opened->shaper, kLoadFlags);
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0)
            return failed("Couldn't set font size");
        const FT_Fixed scale = face->size->metrics.y_scale;
        opened->ascent = ceil26(FT_MulFix(face->ascender, scale));
        opened->height = ceil26(FT_MulFix(face->ascender - face->descender, scale));
    } else {
        // A bitmap-only face: the size picks one of its strikes by number, as SDL_ttf does. No font the
        // program has is bitmap-only, and this branch is not held against SDL_ttf by the tests.
        if (face->num_fixed_sizes <= 0) return failed("Couldn't select size : no num_fixed_sizes");
        const int strike = std::clamp(pixelSize, 0, face->num_fixed_sizes - 1);
        if (FT_Select_Size(face, strike) != 0) return failed("Couldn't select size");
        opened->ascent = ceil26(face->size->metrics.ascender);
        opened->height = ceil26(face->size->metrics.height);
    }
    hb_ft_font_changed(opened->shaper);
    opened->buffer = hb_buffer_create();
    slot = std::move(opened);
    return slot.get();
}

bool FreeTypeTextMeasure::measureLine(const std::string& fontPath, int pixelSize, const std::string& text,
                                      int& width, int& height, std::string* fontProblem) {
    width = 0;
    height = 0;
    if (pixelSize <= 0 || fontPath.empty()) return false;
    Font* f = font(fontPath, pixelSize, fontProblem);
    if (f == nullptr || text.empty()) return false;

    hb_buffer_t* buffer = f->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    hb_feature_t kern;
    kern.tag = HB_TAG('k', 'e', 'r', 'n');
    kern.value = 1;
    kern.start = HB_FEATURE_GLOBAL_START;
    kern.end = HB_FEATURE_GLOBAL_END;
    hb_shape(f->shaper, buffer, &kern, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    long x = 0, y = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = f->height;
    for (unsigned g = 0; g < count; ++g) {
        const Font::Box* box = f->box(infos[g].codepoint);
        if (box == nullptr) return false;
        const int left = floor26(x + positions[g].x_offset) + box->left;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + box->width);
        const int top = floor26(y + static_cast<long>(f->ascent) * 64 - positions[g].y_offset) - box->top;
        minY = std::min(minY, top);
        maxY = std::max(maxY, top + box->rows);
        x += positions[g].x_advance;
        y += positions[g].y_advance;
    }
    maxX = std::max(maxX, floor26(x));
    const int measured = maxX - minX;
    if (measured <= 0) return false;
    width = measured;
    height = maxY - minY;
    return true;
}

}  // namespace engine
