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
//  - a glyph that fails to load leaves the text unmeasured; FreeType reads the file through a read call
//    (from a read-only mapping of it) rather than being handed the mapping itself, so a table cut short
//    is missing rather than half there.
// Wrapped text is sized as TTF_RenderUTF8_Blended_Wrapped sizes its picture:
//  - the text (up to a NUL) is sized whole as above; no width, no picture;
//  - lines are cut one after another. For each, the rest of the text is measured glyph by glyph: a glyph
//    fits while the width so far (as above, the pen's floor included) stays within wrapLength, and none
//    follows one that fills it exactly; when all fit, the count is of the rest's characters (its bytes
//    that continue no UTF-8 sequence). At least one. Then the characters (read as SDL_ttf reads UTF-8,
//    byte order marks skipped and not counted) are walked until that count: at a line break the line
//    ends there and the break is dropped; else the line is cut after the last delimiter seen, or at the
//    count in the middle of a word. With wrapLength > 0 delimiters are space, tab, CR and LF, and CR and
//    LF each break the line (CR LF makes an empty line); with wrapLength 0 only LF is one and the count
//    is never reached. A break at the very end starts no further line;
//  - height = max(height of the whole text, line skip) + line skip * (lines - 1), the line skip being
//    ceil(face height * y_scale);
//  - width: one line with wrapLength 0 is the whole text's width (a trailing break's glyph included);
//    several, the widest line's; with wrapLength > 0 it is wrapLength, except one line aligned left,
//    min(whole width, wrapLength). So alignment changes the size of a one-line picture.
//  - a width of 0 (only empty lines) makes no picture.
#include "engine/platform/freetype/FreeTypeTextMeasure.h"

#include <fcntl.h>
#include <freetype/freetype.h>
#include <ft2build.h>
#include <hb-ft.h>
#include <hb.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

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
// short then fails to load whole, where a file handed over as memory would give HarfBuzz what is left of
// it. The bytes come from a mapping of the file, without a call to the system for each read.
unsigned long readFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0 || offset >= stream->size) return 0;
    const unsigned long length = std::min(count, stream->size - offset);
    std::memcpy(buffer, static_cast<const unsigned char*>(stream->descriptor.pointer) + offset, length);
    return length;
}

// One character of UTF-8 as SDL_ttf reads it when it breaks text into lines: the number of bytes it takes
// in step; a malformed sequence is U+FFFD and ends before the byte that broke it.
char32_t decodeUtf8(const char* text, size_t length, int& step) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    char32_t c = 0xFFFD;
    size_t left = 0;
    const size_t given = length;
    step = 0;
    if (length == 0) return c;
    if (p[0] >= 0xFC) {
        if ((p[0] & 0xFE) == 0xFC) {
            c = p[0] & 0x01;
            left = 5;
        }
    } else if (p[0] >= 0xF8) {
        if ((p[0] & 0xFC) == 0xF8) {
            c = p[0] & 0x03;
            left = 4;
        }
    } else if (p[0] >= 0xF0) {
        if ((p[0] & 0xF8) == 0xF0) {
            c = p[0] & 0x07;
            left = 3;
        }
    } else if (p[0] >= 0xE0) {
        if ((p[0] & 0xF0) == 0xE0) {
            c = p[0] & 0x0F;
            left = 2;
        }
    } else if (p[0] >= 0xC0) {
        if ((p[0] & 0xE0) == 0xC0) {
            c = p[0] & 0x1F;
            left = 1;
        }
    } else if ((p[0] & 0x80) == 0) {
        c = p[0];
    }
    --length;
    while (left > 0 && length > 0) {
        ++p;
        if ((p[0] & 0xC0) != 0x80) {
            c = 0xFFFD;
            break;
        }
        c = (c << 6) | (p[0] & 0x3F);
        --length;
        --left;
    }
    if (left > 0 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) c = 0xFFFD;
    step = static_cast<int>(given - length);
    return c;
}

}  // namespace

// A read-only mapping of a font file, with what tells it apart from other files: the file it was made of
// and that file's size.
struct FreeTypeTextMeasure::FileBytes {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    size_t size = 0;
    void* bytes = nullptr;

    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
        if (bytes != nullptr) ::munmap(bytes, size);
    }
};

namespace {

// Whether the open file fd holds exactly size bytes, the same as the file at otherPath. Both are read
// through the system's file calls, so neither mapping of them is touched (and made resident) by the
// comparison.
bool sameBytes(int fd, size_t size, const std::string& otherPath) {
    const int other = ::open(otherPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (other < 0) return false;
    struct stat about {};
    bool same =
        ::fstat(other, &about) == 0 && S_ISREG(about.st_mode) && static_cast<size_t>(about.st_size) == size;
    constexpr size_t kChunk = 64 * 1024;
    std::vector<unsigned char> mine(kChunk), theirs(kChunk);
    for (size_t at = 0; same && at < size; at += kChunk) {
        const size_t want = std::min(kChunk, size - at);
        const ssize_t a = ::pread(fd, mine.data(), want, static_cast<off_t>(at));
        const ssize_t b = ::pread(other, theirs.data(), want, static_cast<off_t>(at));
        same = a == static_cast<ssize_t>(want) && b == static_cast<ssize_t>(want) &&
               std::memcmp(mine.data(), theirs.data(), want) == 0;
    }
    ::close(other);
    return same;
}

}  // namespace

std::shared_ptr<const FreeTypeTextMeasure::FileBytes> FreeTypeTextMeasure::fileBytes(
    int fd, const std::string& fontPath) {
    struct stat about {};
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) || about.st_size <= 0) return nullptr;
    const auto size = static_cast<size_t>(about.st_size);
    files_.erase(std::remove_if(files_.begin(), files_.end(),
                                [](const std::weak_ptr<const FileBytes>& held) { return held.expired(); }),
                 files_.end());
    // The same file under another name, then a copy of it: same size, then byte for byte.
    for (const auto& held : files_) {
        std::shared_ptr<const FileBytes> mapped = held.lock();
        if (mapped->device == about.st_dev && mapped->inode == about.st_ino && mapped->size == size)
            return mapped;
    }
    for (const auto& held : files_) {
        std::shared_ptr<const FileBytes> mapped = held.lock();
        if (mapped->size == size && sameBytes(fd, size, mapped->path)) return mapped;
    }
    auto made = std::make_shared<FileBytes>();
    made->bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (made->bytes == MAP_FAILED) {
        made->bytes = nullptr;
        return nullptr;
    }
    made->path = fontPath;
    made->device = about.st_dev;
    made->inode = about.st_ino;
    made->size = size;
    files_.push_back(made);
    return made;
}

// A face opened from a file's bytes, with its shaper: one for every size measured in it, set to one size at
// a time as SDL_ttf sets a font to another size (the size set again, then the shaper told).
struct FreeTypeTextMeasure::Face {
    std::shared_ptr<const FileBytes> file;  // the file's bytes, read-only
    FT_StreamRec stream{};
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;
    int setTo = 0;  // the pixel size the face is set to; 0 when none is

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (buffer != nullptr) hb_buffer_destroy(buffer);
        if (shaper != nullptr) hb_font_destroy(shaper);
        if (face != nullptr) FT_Done_Face(face);
    }

    // Sets the face to pixelSize; on failure, what is wrong in SDL_ttf's words.
    bool setSize(int pixelSize, std::string& problem) {
        if (setTo == pixelSize) return true;
        setTo = 0;
        if (FT_IS_SCALABLE(face)) {
            if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
                problem = "Couldn't set font size";
                return false;
            }
        } else {
            // A bitmap-only face: the size picks one of its strikes by number, as SDL_ttf does. No font the
            // program has is bitmap-only, and this branch is not held against SDL_ttf by the tests.
            if (face->num_fixed_sizes <= 0) {
                problem = "Couldn't select size : no num_fixed_sizes";
                return false;
            }
            const int strike = std::clamp(pixelSize, 0, face->num_fixed_sizes - 1);
            if (FT_Select_Size(face, strike) != 0) {
                problem = "Couldn't select size";
                return false;
            }
        }
        hb_ft_font_changed(shaper);
        setTo = pixelSize;
        return true;
    }
};

struct FreeTypeTextMeasure::Font {
    // The pixel box of a glyph as FreeType places its bitmap: left and top from the pen, width and rows.
    struct Box {
        int left = 0, top = 0, width = 0, rows = 0;
    };

    std::shared_ptr<Face> face;  // shared with the file's other sizes
    int pixelSize = 0;
    int ascent = 0;
    int height = 0;
    int lineSkip = 0;
    std::unordered_map<unsigned, Box> boxes;
    // Lines measured lately, with their size (0 by 0 when the line does not measure): labels ask for the
    // same texts again and again, and a line found here needs no change of the face's size. Bounded; the
    // whole set goes when it is full.
    struct Measured {
        int width = 0, height = 0;
    };
    std::unordered_map<std::string, Measured> lines;
    static constexpr size_t kLinesKept = 256;

    // The face set to this font's size, ready to shape and load glyphs; false when it cannot be set.
    bool ready() {
        std::string problem;
        return face->setSize(pixelSize, problem);
    }

    // Needs the face set to this size (ready()).
    const Box* box(unsigned glyph) {
        auto it = boxes.find(glyph);
        if (it != boxes.end()) return &it->second;
        if (FT_Load_Glyph(face->face, glyph, kLoadFlags) != 0) return nullptr;
        const FT_GlyphSlot slot = face->face->glyph;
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
    opened->pixelSize = pixelSize;
    // A file that cannot be opened, and one that is no font, are told apart in SDL_ttf's words.
    const int fd = ::open(fontPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed("Couldn't open " + fontPath);
    std::shared_ptr<const FileBytes> file = fileBytes(fd, fontPath);
    ::close(fd);
    if (file == nullptr) return failed("Couldn't load font file");
    opened->face = face(file);
    if (opened->face == nullptr) return failed("Couldn't load font file");
    std::string problem;
    if (!opened->face->setSize(pixelSize, problem)) return failed(problem);
    FT_Face face = opened->face->face;
    if (FT_IS_SCALABLE(face)) {
        const FT_Fixed scale = face->size->metrics.y_scale;
        opened->ascent = ceil26(FT_MulFix(face->ascender, scale));
        opened->height = ceil26(FT_MulFix(face->ascender - face->descender, scale));
        opened->lineSkip = ceil26(FT_MulFix(face->height, scale));
    } else {
        opened->ascent = ceil26(face->size->metrics.ascender);
        opened->height = ceil26(face->size->metrics.height);
        opened->lineSkip = opened->height;
    }
    slot = std::move(opened);
    return slot.get();
}

std::shared_ptr<FreeTypeTextMeasure::Face> FreeTypeTextMeasure::face(
    const std::shared_ptr<const FileBytes>& file) {
    faces_.erase(std::remove_if(faces_.begin(), faces_.end(),
                                [](const std::weak_ptr<Face>& held) { return held.expired(); }),
                 faces_.end());
    for (const auto& held : faces_) {
        std::shared_ptr<Face> open = held.lock();
        if (open->file == file) return open;
    }
    auto made = std::make_shared<Face>();
    made->file = file;
    made->stream.size = static_cast<unsigned long>(file->size);
    made->stream.descriptor.pointer = file->bytes;
    made->stream.read = readFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &made->stream;
    if (FT_Open_Face(library_, &args, 0, &made->face) != 0) {
        made->face = nullptr;
        return nullptr;
    }
    selectCharacterMap(made->face);
    made->shaper = hb_ft_font_create(made->face, nullptr);
    hb_ft_font_set_load_flags(made->shaper, kLoadFlags);
    made->buffer = hb_buffer_create();
    faces_.push_back(made);
    return made;
}

bool FreeTypeTextMeasure::measureLine(const std::string& fontPath, int pixelSize, const std::string& text,
                                      int& width, int& height, std::string* fontProblem) {
    width = 0;
    height = 0;
    if (pixelSize <= 0 || fontPath.empty()) return false;
    Font* f = font(fontPath, pixelSize, fontProblem);
    if (f == nullptr || text.empty()) return false;
    // The line is the text up to its first NUL.
    const size_t length = std::strlen(text.c_str());
    std::string line(text.c_str(), length);
    auto known = f->lines.find(line);
    if (known == f->lines.end()) {
        int measured = 0, rows = 0;
        Font::Measured got;
        if (size(*f, line.c_str(), length, 0, measured, rows, nullptr) && measured > 0)
            got = {measured, rows};
        if (f->lines.size() >= Font::kLinesKept) f->lines.clear();
        known = f->lines.emplace(std::move(line), got).first;
    }
    if (known->second.width <= 0) return false;
    width = known->second.width;
    height = known->second.height;
    return true;
}

bool FreeTypeTextMeasure::size(Font& f, const char* text, size_t length, int measureWidth, int& width,
                               int& height, int* fitting) {
    if (!f.ready()) return false;
    hb_buffer_t* buffer = f.face->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, text, static_cast<int>(length), 0, static_cast<int>(length));
    hb_feature_t kern;
    kern.tag = HB_TAG('k', 'e', 'r', 'n');
    kern.value = 1;
    kern.start = HB_FEATURE_GLOBAL_START;
    kern.end = HB_FEATURE_GLOBAL_END;
    hb_shape(f.face->shaper, buffer, &kern, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    long x = 0, y = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = f.height;
    int fitted = 0;
    for (unsigned g = 0; g < count; ++g) {
        const Font::Box* box = f.box(infos[g].codepoint);
        if (box == nullptr) return false;
        const int left = floor26(x + positions[g].x_offset) + box->left;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + box->width);
        const int top = floor26(y + static_cast<long>(f.ascent) * 64 - positions[g].y_offset) - box->top;
        minY = std::min(minY, top);
        maxY = std::max(maxY, top + box->rows);
        x += positions[g].x_advance;
        y += positions[g].y_advance;
        if (measureWidth > 0) {
            // A glyph fits while the line stays within the width; once the line fills it, none follows.
            const int reached = std::max(maxX, floor26(x)) - minX;
            if (reached > measureWidth) break;
            ++fitted;
            if (reached == measureWidth) break;
        }
    }
    // When every glyph fits, the count is of the text's characters, as SDL counts them (every byte that
    // does not continue a sequence), whatever the glyphs: else it is of the glyphs that fit.
    if (fitting != nullptr) {
        if (static_cast<unsigned>(fitted) == count) {
            fitted = 0;
            for (size_t i = 0; i < length; ++i) {
                if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++fitted;
            }
        }
        *fitting = fitted;
    }
    maxX = std::max(maxX, floor26(x));
    width = maxX - minX;
    height = maxY - minY;
    return true;
}

bool FreeTypeTextMeasure::measureWrapped(const std::string& fontPath, int pixelSize, const std::string& text,
                                         int wrapLength, int align, int& width, int& height,
                                         std::string* fontProblem) {
    width = 0;
    height = 0;
    if (pixelSize <= 0 || fontPath.empty()) return false;
    Font* f = font(fontPath, pixelSize, fontProblem);
    if (f == nullptr) return false;
    // The text ends at its first NUL, as a C string does.
    std::string copy(text.c_str());
    int whole = 0, wholeHeight = 0;
    if (copy.empty() || !size(*f, copy.c_str(), copy.size(), 0, whole, wholeHeight, nullptr) || whole <= 0)
        return false;
    if (wrapLength < 0) return false;

    // Each line as a start in copy; a line break that ends a line becomes a NUL.
    std::vector<size_t> starts;
    size_t at = 0;
    const size_t end = copy.size();
    while (at < end) {
        starts.push_back(at);
        int fitting = 0, extent = 0, rows = 0;
        const size_t rest = std::strlen(copy.c_str() + at);
        if (!size(*f, copy.c_str() + at, rest, wrapLength, extent, rows, &fitting)) return false;
        if (wrapLength > 0 && fitting == 0) fitting = 1;
        int characters = 0;
        size_t saved = std::string::npos;
        while (at < end) {
            int step = 0;
            const char32_t c = decodeUtf8(copy.data() + at, end - at, step);
            at += static_cast<size_t>(step);
            if (c == 0xFEFF) continue;  // a byte order mark is no character of the line
            ++characters;
            const bool delimiter =
                wrapLength > 0 ? (c == '\n' || c == '\r' || c == ' ' || c == '\t') : c == '\n';
            if (delimiter) {
                saved = at;
                if (c == '\n' || c == '\r') {
                    copy[at - 1] = '\0';
                    break;
                }
            }
            if (characters == fitting) break;
        }
        if (saved != std::string::npos && at < end) at = saved;
    }
    if (starts.empty()) starts.push_back(0);
    const int lines = static_cast<int>(starts.size());
    if (lines == 1 && (wrapLength == 0 || align == 0)) {
        width = wrapLength == 0 ? whole : std::min(whole, wrapLength);
    } else if (wrapLength == 0) {
        int widest = 0;
        for (int i = 0; i < lines; ++i) {
            const size_t stop = i + 1 < lines ? starts[static_cast<size_t>(i) + 1] : end;
            const char* line = copy.c_str() + starts[static_cast<size_t>(i)];
            const size_t length = std::min(std::strlen(line), stop - starts[static_cast<size_t>(i)]);
            int w = 0, h = 0;
            if (length > 0 && size(*f, line, length, 0, w, h, nullptr)) widest = std::max(widest, w);
        }
        width = widest;
    } else {
        width = wrapLength;
    }
    height = std::max(wholeHeight, f->lineSkip) + f->lineSkip * (lines - 1);
    if (width <= 0 || height <= 0) {
        width = height = 0;
        return false;
    }
    return true;
}

}  // namespace engine
