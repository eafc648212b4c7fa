/*
 * Builds a JSON tree and, beside it, a table of nodes with the byte offsets of keys and values.
 * The iterator handed to the parser keeps a count of characters read; the recorder takes the
 * parser's events, walks back from that count to the start of the token, stores the offset and
 * passes the event on to the tree builder. Lookups follow a JSON pointer from node 0 through the
 * member and element maps, then search the line starts, indexed before parsing, for line and
 * column.
 */
#include "game/levels/JsonSource.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace game::content {

namespace {

// Walks the text for the parser and remembers how far it has read, so each event of the
// parser can be tied to the place it came from.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    const char* base = nullptr;
    // Points at one counter outside the iterator: the parser works on its own copies, and the
    // count must still reach the recorder.
    size_t* consumed = nullptr;

    reference operator*() const { return *p; }
    CountingIterator& operator++() {
        ++p;
        *consumed = size_t(p - base);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    // The parser compares with !=, which C++20 answers from this.
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.p == b.p; }
};

bool IsScalarChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
           c == '.';
}

// The first character of the string token whose closing quote is at `closing`.
long StringStart(const std::string& text, long closing) {
    // A quote after an odd number of backslashes is part of the string. In `{"a\"b": 1}` with the
    // closing quote at 6, the quote at 4 has one backslash before it and is passed over; the one
    // at 1 is returned.
    for (long i = closing - 1; i >= 0; --i) {
        if (text[size_t(i)] != '"') continue;
        long slashes = 0;
        for (long j = i - 1; j >= 0 && text[size_t(j)] == '\\'; --j) ++slashes;
        if (slashes % 2 == 0) return i;
    }
    return closing;
}

// The first character of the number or literal that ends at or just before `consumed` (the
// lexer reads one character past a number).
long ScalarStart(const std::string& text, size_t consumed) {
    // In `[12,3]` the event for 12 comes once the comma is read too, so consumed is 4: e starts at
    // 3, steps back over the comma to 2, and s ends at 1.
    long e = long(consumed) - 1;
    if (e >= 0 && !IsScalarChar(text[size_t(e)])) --e;
    long s = e;
    while (s > 0 && IsScalarChar(text[size_t(s - 1)])) --s;
    return s < 0 ? 0 : s;
}

}  // namespace

// Records positions first and then forwards the event to the tree builder. Returning false from an
// event ends the parse; the public fields then tell why.
class JsonPositionRecorder {
public:
    using json = nlohmann::json;

    JsonPositionRecorder(JsonSource& src, const size_t& consumed) : src_(src), consumed_(consumed), dom_(src.root_, false) {}

    bool null() { return Scalar() && dom_.null(); }
    bool boolean(bool b) { return Scalar() && dom_.boolean(b); }
    bool number_integer(json::number_integer_t v) { return Scalar() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Scalar() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return Scalar() && dom_.number_float(v, s); }
    bool string(json::string_t& s) {
        // A string's event comes right after its closing quote is read, with nothing read ahead,
        // so that quote is at consumed_ - 1.
        Record(Begin(), StringStart(src_.text_, long(consumed_) - 1));
        return dom_.string(s);
    }
    bool binary(json::binary_t& b) { return Scalar() && dom_.binary(b); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_object() {
        Close();
        return dom_.end_object();
    }
    bool end_array() {
        Close();
        return dom_.end_array();
    }
    bool key(json::string_t& k) {
        Frame& f = frames_.back();
        const long at = StringStart(src_.text_, long(consumed_) - 1);
        const uint32_t id = uint32_t(src_.nodes_.size());
        if (!src_.members_.emplace(JsonSource::MemberKey(f.node, k), id).second) {
            duplicate_ = true;
            duplicateOffset_ = at;
            duplicateKey_ = k;
            return false;  // stops the parse: nlohmann would silently keep only the last one
        }
        src_.nodes_.push_back({at, -1, false});
        f.pending = id;
        return dom_.key(k);
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorByte_ = position;
        errorWhat_ = ex.what();
        return false;
    }

    bool duplicate_ = false;
    long duplicateOffset_ = 0;
    std::string duplicateKey_;
    bool tooDeep_ = false;
    long tooDeepOffset_ = 0;
    size_t errorByte_ = 0;
    std::string errorWhat_;

private:
    struct Frame {
        uint32_t node = 0;
        bool array = false;
        size_t next = 0;       // the index of the array's next element
        uint32_t pending = 0;  // the object's member whose value comes next
    };

    // The node of the value that starts now.
    uint32_t Begin() {
        // With nothing open the value is the root, and being the first one pushed it becomes node
        // 0, where Find starts.
        if (frames_.empty()) {
            src_.nodes_.push_back({});
            return uint32_t(src_.nodes_.size() - 1);
        }
        Frame& f = frames_.back();
        if (!f.array) return f.pending;
        const uint32_t id = uint32_t(src_.nodes_.size());
        src_.nodes_.push_back({});
        src_.elements_.emplace(JsonSource::ElementKey(f.node, f.next++), id);
        return id;
    }
    void Record(uint32_t node, long offset) { src_.nodes_[node].valueOffset = offset; }
    bool Scalar() {
        Record(Begin(), ScalarStart(src_.text_, consumed_));
        return true;
    }
    bool Open(bool array) {
        // With the limit at 64, the 64th open container is accepted and the 65th refused, before a
        // node is made for it.
        if (frames_.size() >= size_t(JsonSource::kMaxDepth)) {
            tooDeep_ = true;
            tooDeepOffset_ = long(consumed_) - 1;
            return false;
        }
        // Begin() looks at the parent's frame, so it has to run before this container's own frame
        // is pushed.
        const uint32_t node = Begin();
        Record(node, long(consumed_) - 1);
        src_.nodes_[node].array = array;
        frames_.push_back({node, array, 0, 0});
        return true;
    }
    void Close() {
        if (!frames_.empty()) frames_.pop_back();
    }

    JsonSource& src_;
    const size_t& consumed_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Frame> frames_;
};

namespace {
// "[json.exception.parse_error.101] parse error at line 3, column 4: syntax error ..." -> the
// reason alone; the caller prints its own place.
std::string Reason(const std::string& what) {
    std::string s = what;
    if (size_t b = s.find("] "); b != std::string::npos && s.rfind("[json.exception", 0) == 0) s = s.substr(b + 2);
    if (s.rfind("parse error", 0) == 0) {
        if (size_t c = s.find(": "); c != std::string::npos) s = s.substr(c + 2);
    }
    return s;
}
}  // namespace

JsonSource JsonSource::Parse(std::string text) {
    JsonSource src;
    src.text_ = std::move(text);
    // The lines are indexed first, since even the refusal for length needs them; the cap keeps
    // that scan within the limit.
    src.IndexLines(std::min(src.text_.size(), kMaxBytes));
    if (src.text_.size() > kMaxBytes) {
        src.errorPos_ = src.PositionAt(kMaxBytes);
        src.errorMessage_ = "the text is longer than " + std::to_string(kMaxBytes / 1024) +
                            " KiB, the most a level file may hold (it is cut off here); split the level or "
                            "use \"repeat\" for rows of objects";
        src.text_.clear();
        src.text_.shrink_to_fit();
        return src;
    }
    // Rough counts for the text's size (a value takes a dozen bytes or more), so the tables
    // grow once rather than rehashing all the way up.
    src.nodes_.reserve(src.text_.size() / 12 + 1);
    src.members_.reserve(src.text_.size() / 16 + 1);
    size_t consumed = 0;
    const char* base = src.text_.data();
    CountingIterator first{base, base, &consumed};
    CountingIterator last{base + src.text_.size(), base, &consumed};
    bool parsed = false;
    {
        JsonPositionRecorder rec(src, consumed);
        parsed = nlohmann::json::sax_parse(first, last, &rec);
        if (!parsed) {
            // Duplicate keys and excess depth stop the parse without a parse_error event, so their
            // flags are looked at before the parser's own message.
            if (rec.duplicate_) {
                src.errorPos_ = src.PositionAt(size_t(rec.duplicateOffset_));
                src.errorMessage_ = "the key \"" + rec.duplicateKey_ + "\" is given twice in one object";
            } else if (rec.tooDeep_) {
                src.errorPos_ = src.PositionAt(size_t(rec.tooDeepOffset_));
                src.errorMessage_ = "objects and arrays are nested more than " + std::to_string(kMaxDepth) +
                                    " deep here; a level needs far fewer (the shipped ones use 8)";
            } else {
                // The parser stops on the last character it read; point at the start of the
                // token that character ends, which is what the message talks about.
                const size_t lastByte = src.text_.empty() ? 0 : src.text_.size() - 1;
                // The parser's count is one past the offset and can include the end of the text as
                // a character: for `[1` it is 3, and 2 is clamped to the last offset, 1.
                size_t at = std::min(rec.errorByte_ > 0 ? rec.errorByte_ - 1 : 0, lastByte);
                if (!src.text_.empty()) {
                    if (src.text_[at] == '"' && at > 0) {
                        at = size_t(StringStart(src.text_, long(at)));
                    } else if (IsScalarChar(src.text_[at])) {
                        while (at > 0 && IsScalarChar(src.text_[at - 1])) --at;
                    }
                }
                src.errorPos_ = src.PositionAt(at);
                src.errorMessage_ = rec.errorWhat_.empty() ? "not valid JSON" : Reason(rec.errorWhat_);
            }
        }
    }
    if (!parsed) {
        src.ok_ = false;
        src.root_ = nullptr;
        // With the nodes gone, Find answers -1 and pointer lookups give the unknown position; the
        // line starts are kept.
        src.nodes_.clear();
        src.elements_.clear();
        src.members_.clear();
        return src;
    }
    src.ok_ = true;
    return src;
}

// Leaves the starts in ascending order with 0 first, which the binary search in PositionAt relies
// on. For "ab\ncd" they are 0 and 3. upTo must not exceed the text's length.
void JsonSource::IndexLines(size_t upTo) {
    lineStarts_.clear();
    lineStarts_.push_back(0);
    const char* p = text_.data();
    const char* end = p + upTo;
    while (p < end) {
        const void* nl = std::memchr(p, '\n', size_t(end - p));
        if (!nl) break;
        p = static_cast<const char*>(nl) + 1;
        lineStarts_.push_back(size_t(p - text_.data()));
    }
}

SourcePos JsonSource::PositionAt(size_t offset) const {
    if (lineStarts_.empty()) return {1, int(offset) + 1};
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const size_t line = size_t(it - lineStarts_.begin());  // 1-based: the count of starts at or before
    return {int(line), int(offset - lineStarts_[line - 1]) + 1};
}

SourcePos JsonSource::PosAt(const std::string& text, size_t offset) {
    SourcePos p{1, 1};
    const size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string JsonSource::MemberKey(uint32_t parent, std::string_view key) {
    // The parent's id takes a fixed number of bytes in front, so two different pairs of parent and
    // key cannot yield the same string.
    std::string k(reinterpret_cast<const char*>(&parent), sizeof parent);
    k.append(key);
    return k;
}

// Takes one token per turn, with start on the slash before it: "/children/2/name" goes from node 0
// to a member, an element and a member.
int64_t JsonSource::Find(const std::string& pointer) const {
    if (nodes_.empty()) return -1;
    uint32_t at = 0;
    size_t start = 0;
    if (pointer.empty()) return 0;
    if (pointer[0] != '/') return -1;
    std::string token;
    while (start < pointer.size()) {
        const size_t next = pointer.find('/', start + 1);
        const size_t end = next == std::string::npos ? pointer.size() : next;
        token.clear();
        for (size_t i = start + 1; i < end; ++i) {
            // Both escapes are decoded in one pass, so "~01" becomes "~1" and not a slash.
            if (pointer[i] == '~' && i + 1 < end && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
                token += pointer[i + 1] == '0' ? '~' : '/';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        if (nodes_[at].array) {
            if (token.empty() || token.size() > 10 ||
                !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return -1;
            const unsigned long long index = std::stoull(token);
            // A larger index would spill into the parent's half of the key: parent 0 with index
            // 2^32 would equal parent 1 with index 0.
            if (index > 0xFFFFFFFFull) return -1;
            auto it = elements_.find(ElementKey(at, size_t(index)));
            if (it == elements_.end()) return -1;
            at = it->second;
        } else {
            auto it = members_.find(MemberKey(at, token));
            if (it == members_.end()) return -1;
            at = it->second;
        }
        start = end;
    }
    return at;
}

SourcePos JsonSource::PositionOf(const std::string& pointer) const {
    const int64_t n = Find(pointer);
    if (n < 0) return {};
    const Node& node = nodes_[size_t(n)];
    // Only nodes made by key() have a key offset; the root and array elements fall through to the
    // value.
    const int64_t off = node.keyOffset >= 0 ? node.keyOffset : node.valueOffset;
    return off < 0 ? SourcePos{} : PositionAt(size_t(off));
}

SourcePos JsonSource::ValuePositionOf(const std::string& pointer) const {
    const int64_t n = Find(pointer);
    if (n < 0 || nodes_[size_t(n)].valueOffset < 0) return PositionOf(pointer);
    return PositionAt(size_t(nodes_[size_t(n)].valueOffset));
}

std::string JsonSource::Member(const std::string& pointer, const std::string& key) {
    std::string out = pointer;
    out += '/';
    // The reverse of the decoding in Find: key "a/b~c" under "" gives "/a~1b~0c". Going character
    // by character keeps the added tildes from being escaped again.
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonSource::Element(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace game::content
