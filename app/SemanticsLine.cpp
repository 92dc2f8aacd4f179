// Items in the order the collector gives them; numbers as the dump prints them.
#include "app/SemanticsLine.h"

#include "app/JsonDump.h"

namespace {

// The key is written without escaping, so pass only literals that hold no quote or backslash; text
// that varies goes through JsonDump::appendString.
void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// Commas are written between the fields by hand, so a new last field needs one before it. The
// comma between items is the caller's.
void appendItem(std::string& out, const engine::SemanticItem& item) {
    out += '{';
    appendKey(out, "id");
    JsonDump::appendInteger(out, item.id);
    out += ',';
    appendKey(out, "role");
    JsonDump::appendString(out, engine::semanticRoleName(item.role));
    out += ',';
    appendKey(out, "name");
    JsonDump::appendString(out, item.name);
    out += ',';
    appendKey(out, "x");
    JsonDump::appendNumber(out, item.box.origin.x);
    out += ',';
    appendKey(out, "y");
    JsonDump::appendNumber(out, item.box.origin.y);
    out += ',';
    appendKey(out, "w");
    JsonDump::appendNumber(out, item.box.size.width);
    out += ',';
    appendKey(out, "h");
    JsonDump::appendNumber(out, item.box.size.height);
    out += ',';
    appendKey(out, "row");
    JsonDump::appendInteger(out, item.row);
    out += ',';
    appendKey(out, "column");
    JsonDump::appendInteger(out, item.column);
    out += ',';
    appendKey(out, "grid");
    JsonDump::appendInteger(out, item.grid);
    out += ',';
    appendKey(out, "disabled");
    out += item.disabled ? "true" : "false";
    out += '}';
}

}  // namespace

std::string SemanticsLine::line(const engine::SemanticsSnapshot& snapshot, int focusId) {
    std::string out = "{\"semantics\":{";
    appendKey(out, "version");
    JsonDump::appendInteger(out, snapshot.version);
    out += ',';
    appendKey(out, "focus");
    // Zero stands for no focus and is written as null, so an item with id 0 could not be shown as
    // focused.
    if (focusId != kNoFocus) {
        JsonDump::appendInteger(out, focusId);
    } else {
        out += "null";
    }
    out += ',';
    appendKey(out, "items");
    out += '[';
    for (size_t i = 0; i < snapshot.items.size(); ++i) {
        if (i > 0) out += ',';
        appendItem(out, snapshot.items[i]);
    }
    out += "],";
    appendKey(out, "announce");
    out += '[';
    bool first = true;
    // This empties the queue, so build a line only when it will be delivered.
    for (const std::string& text : engine::takeAnnouncements()) {
        if (!first) out += ',';
        first = false;
        JsonDump::appendString(out, text);
    }
    out += "]}}";
    return out;
}

std::string SemanticsLine::now(int focusId) { return line(engine::semanticsNow(), focusId); }

std::string SemanticsLine::unlessKnown(int knownVersion, int focusId) {
    engine::SemanticsSnapshot snapshot = engine::semanticsNow();
    // Only asks whether announcements wait, leaving them queued for a later line. The focus is not
    // compared: a caller that must report a focus change alone checks it itself, as
    // glimmoSemantics does.
    if (snapshot.version == knownVersion && !engine::hasAnnouncements()) return "";
    // Uses the snapshot whose version was just compared, so the check and the line describe the
    // same list.
    return line(snapshot, focusId);
}
