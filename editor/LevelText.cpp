/*
 * Turns a level's JSON into text and keeps, for the level objects in it, the byte span each one
 * fills, so that a place in the text can be traced back to an object's pointer. WriteLevelText
 * lays the document out afresh and records spans as it appends; LevelTextAsWritten leaves a given
 * text untouched and finds the spans by scanning it. Both fill a LevelText, which ObjectAt
 * searches. A span runs from an object's '{' to just past its '}'.
 */
#include "editor/LevelText.h"

#include "game/levels/JsonSource.h"

namespace editor {

namespace {

// A line's content may run this long (indent included) before it is broken up.
constexpr size_t kFlatWidth = 108;

// Also used for keys, wrapped as a Json string so that quotes and escapes come out right. Bytes
// that are not valid UTF-8 become the replacement character, where a strict dump would throw.
std::string Scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Spans are offsets taken from out.size(), so text may only be appended: inserting or trimming
// earlier text would shift every span already recorded.
struct Writer {
    std::string& out;
    std::map<std::string, TextSpan>& objects;

    // `isLevelObject`: the value is an object of the level (the root, or an entry of a
    // "children" array), whose span is recorded under `pointer`.
    void Write(const Json& v, size_t indent, const std::string& pointer, bool isLevelObject) {
        const size_t begin = out.size();
        const std::string flat = FlatJson(v);
        // Scalars stay on one line whatever their length. At indent 4, an object of 104 flat bytes
        // is kept whole and one of 105 is broken up.
        if (!(v.is_object() || v.is_array()) || flat.size() + indent <= kFlatWidth) {
            out += flat;
            // A flat object's children sit inside this one line: their spans follow its layout.
            if (isLevelObject) RecordFlatChildren(v, pointer, begin);
        } else {
            const std::string pad(indent + 2, ' ');
            const std::string end(indent, ' ');
            if (v.is_object()) {
                out += "{\n";
                bool first = true;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if (!first) out += ",\n";
                    first = false;
                    out += pad + Scalar(Json(it.key())) + ": ";
                    // The key only means a list of level objects directly inside a level object;
                    // deeper in another field it is plain data and gets no spans.
                    const bool childList = isLevelObject && it.key() == "children" && it->is_array();
                    if (childList) {
                        WriteChildren(*it, indent + 2, pointer + "/children");
                    } else {
                        Write(*it, indent + 2, "", false);
                    }
                }
                out += "\n" + end + "}";
            } else {
                out += "[\n";
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i) out += ",\n";
                    out += pad;
                    Write(v[i], indent + 2, "", false);
                }
                out += "\n" + end + "]";
            }
        }
        if (isLevelObject) objects[pointer] = {begin, out.size()};
    }

    void WriteChildren(const Json& list, size_t indent, const std::string& pointer) {
        const size_t begin = out.size();
        const std::string flat = FlatJson(list);
        if (flat.size() + indent <= kFlatWidth) {
            out += flat;
            RecordFlatList(list, pointer, begin);
            return;
        }
        const std::string pad(indent + 2, ' ');
        out += "[\n";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ",\n";
            out += pad;
            // Entries that are not objects get no span but still use up their index, so pointers
            // match array positions.
            Write(list[i], indent + 2, pointer + "/" + std::to_string(i), list[i].is_object());
        }
        out += "\n" + std::string(indent, ' ') + "]";
    }

    // Spans of the objects inside a value written flat at `at`: walk the flat text's layout.
    void RecordFlatChildren(const Json& v, const std::string& pointer, size_t at) {
        if (!v.is_object()) return;
        size_t pos = at + 1;  // after '{'
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) pos += 2;
            first = false;
            // The steps must match FlatJson byte for byte, two each for ": " and ", ". In {"a": 1,
            // "children": [{}]} written at 0, the list starts at 21 and its child gets the span 22
            // to 24.
            pos += Scalar(Json(it.key())).size() + 2;
            if (it.key() == "children" && it->is_array()) RecordFlatList(*it, pointer + "/children", pos);
            pos += FlatJson(*it).size();
        }
    }
    void RecordFlatList(const Json& list, const std::string& pointer, size_t at) {
        size_t pos = at + 1;  // after '['
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) pos += 2;
            const size_t len = FlatJson(list[i]).size();
            if (list[i].is_object()) {
                const std::string child = pointer + "/" + std::to_string(i);
                objects[child] = {pos, pos + len};
                RecordFlatChildren(list[i], child, pos);
            }
            pos += len;
        }
    }
};

}  // namespace

std::string FlatJson(const Json& v) {
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) s += ", ";
            first = false;
            s += Scalar(Json(it.key())) + ": " + FlatJson(*it);
        }
        return s + "}";
    }
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            s += FlatJson(v[i]);
        }
        return s + "]";
    }
    return Scalar(v);
}

LevelText WriteLevelText(const Json& document) {
    LevelText t;
    Writer w{t.text, t.objects};
    w.Write(document, 0, "", document.is_object());
    t.text += "\n";
    return t;
}

// Lines and columns count from 1, columns in bytes; a column below 1 is taken as 1. Parents' spans
// enclose their children's, so the shortest span holding the offset is the innermost object.
std::string LevelText::ObjectAt(int line, int column) const {
    if (line <= 0) return "";
    // Line and column to a byte offset.
    size_t offset = 0;
    for (int l = 1; l < line && offset < text.size(); ++l) {
        const size_t nl = text.find('\n', offset);
        if (nl == std::string::npos) return "";
        offset = nl + 1;
    }
    offset += size_t(column > 0 ? column - 1 : 0);
    std::string best;
    size_t bestSize = SIZE_MAX;
    for (const auto& [pointer, span] : objects) {
        if (offset >= span.begin && offset < span.end && span.end - span.begin < bestSize) {
            best = pointer;
            bestSize = span.end - span.begin;
        }
    }
    return best;
}

LevelText LevelTextAsWritten(std::string text, const std::vector<std::string>& pointers) {
    LevelText out;
    const game::content::JsonSource src = game::content::JsonSource::Parse(text);
    if (src.ok()) {
        // Each '{' with its '}', in one pass over the text (strings skipped).
        std::vector<size_t> closing(text.size(), 0), open;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                // Braces inside strings, as in a name with "{i}", must not be paired. A backslash
                // skips the next character, so an escaped quote does not end the string.
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\') ++i;
                }
            } else if (c == '{') {
                open.push_back(i);
            } else if (c == '}' && !open.empty()) {
                // Stored one past the '}', so 0 can stand for no match. In {"a": {}} the inner
                // brace at 6 gets 8 and the outer one at 0 gets 9.
                closing[open.back()] = i + 1;
                open.pop_back();
            }
        }
        std::vector<size_t> lineStarts{0};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') lineStarts.push_back(i + 1);
        }
        for (const std::string& p : pointers) {
            const game::content::SourcePos at = src.ValuePositionOf(p);
            if (at.line <= 0 || size_t(at.line) > lineStarts.size()) continue;
            const size_t begin = lineStarts[size_t(at.line - 1)] + size_t(at.column - 1);
            // Pointers to anything but an object are left out, as are those with no position in
            // the text.
            if (begin < text.size() && text[begin] == '{' && closing[begin] > begin) out.objects[p] = {begin, closing[begin]};
        }
    }
    // Moved only now, since the scans above read it. A text that does not parse is still returned,
    // with no spans.
    out.text = std::move(text);
    return out;
}

}  // namespace editor
