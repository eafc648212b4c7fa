/*
 * Reads a JSON text in two passes: a streaming one that notes the byte offsets of keys and values,
 * then, once that has accepted the text, an ordinary parse that builds the tree. In the first pass
 * CountingIterator feeds the parser and updates a counter that JsonPositionRecorder reads in its
 * callbacks, and the recorder's stack of open containers supplies the JSON pointer an offset is
 * stored under. Lookups turn a stored offset into line and column by scanning the kept text.
 */
#include "game/content/levels/JsonSource.h"

#include <iterator>
#include <set>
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
    // Points outside the iterator because the parser works on its own copies; a count held by
    // value would never reach the caller.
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
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.p == b.p; }
    friend bool operator!=(const CountingIterator& a, const CountingIterator& b) { return a.p != b.p; }
};

bool IsScalarChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
           c == '.';
}

// The first character of the string token whose closing quote is at `closing`.
long StringStart(const std::string& text, long closing) {
    // Walks back to the nearest quote with an even run of backslashes before it, since an odd run
    // means the quote is escaped. In "a\"b" the closing quote is at 5; the one at 3 follows one
    // backslash and is passed over, giving 0.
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
    long e = long(consumed) - 1;
    // For 12 in [12, 3] the lexer has read four characters, so e starts on the comma at 3 and
    // steps back to 2, and the scan below ends at 1. Nothing is read past a literal such as true,
    // so there e stays on its last letter.
    if (e >= 0 && !IsScalarChar(text[size_t(e)])) --e;
    long s = e;
    while (s > 0 && IsScalarChar(text[size_t(s - 1)])) --s;
    return s < 0 ? 0 : s;
}

}  // namespace

// Receives the parser's events in text order and fills src.where_. The callbacks rely on running
// before the next token is read, because consumed_ then still marks the end of the token being
// reported.
class JsonPositionRecorder {
public:
    using json = nlohmann::json;

    JsonPositionRecorder(JsonSource& src, const size_t& consumed) : src_(src), consumed_(consumed) {}

    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(json::number_integer_t) { return Scalar(); }
    bool number_unsigned(json::number_unsigned_t) { return Scalar(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Scalar(); }
    bool string(json::string_t&) {
        Record(Begin(), StringStart(src_.text_, long(consumed_) - 1));
        return true;
    }
    bool binary(json::binary_t&) { return Scalar(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        Frame& f = frames_.back();
        if (!f.keys.insert(k).second) {
            duplicate_ = true;
            duplicateOffset_ = StringStart(src_.text_, long(consumed_) - 1);
            duplicateKey_ = k;
            return false;  // stops the parse: nlohmann would silently keep only the last one
        }
        f.key = k;
        const std::string ptr = JsonSource::Member(f.pointer, k);
        src_.where_[ptr].keyOffset = StringStart(src_.text_, long(consumed_) - 1);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorByte_ = position;
        errorWhat_ = ex.what();
        return false;
    }

    bool duplicate_ = false;
    long duplicateOffset_ = 0;
    std::string duplicateKey_;
    size_t errorByte_ = 0;
    std::string errorWhat_;

private:
    // One open object or array: next is the index of the coming array element, key the last key
    // read in an object, and keys the names already seen there.
    struct Frame {
        bool array = false;
        size_t next = 0;
        std::string key;
        std::string pointer;
        std::set<std::string> keys;
    };

    // Gives the pointer of the value being reported, empty for the root. For arrays it also
    // advances next, so it must run exactly once per value, or later elements would be stored
    // under the wrong index.
    std::string Begin() {
        if (frames_.empty()) return "";
        Frame& f = frames_.back();
        if (f.array) return JsonSource::Element(f.pointer, f.next++);
        return JsonSource::Member(f.pointer, f.key);
    }
    void Record(const std::string& ptr, long offset) { src_.where_[ptr].valueOffset = offset; }
    bool Scalar() {
        Record(Begin(), ScalarStart(src_.text_, consumed_));
        return true;
    }
    bool Open(bool array) {
        // Taken before the new frame is pushed, so the container is placed as a value of its
        // parent.
        std::string ptr = Begin();
        Record(ptr, long(consumed_) - 1);
        Frame f;
        f.array = array;
        f.pointer = std::move(ptr);
        frames_.push_back(std::move(f));
        return true;
    }
    bool Close() {
        if (!frames_.empty()) frames_.pop_back();
        return true;
    }

    JsonSource& src_;
    const size_t& consumed_;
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
    size_t consumed = 0;
    const char* base = src.text_.data();
    CountingIterator first{base, base, &consumed};
    CountingIterator last{base + src.text_.size(), base, &consumed};
    JsonPositionRecorder rec(src, consumed);
    const bool parsed = nlohmann::json::sax_parse(first, last, &rec);
    if (!parsed) {
        src.ok_ = false;
        if (rec.duplicate_) {
            src.errorPos_ = PosAt(src.text_, size_t(rec.duplicateOffset_));
            src.errorMessage_ = "the key \"" + rec.duplicateKey_ + "\" is given twice in one object";
        } else {
            // The parser stops on the last character it read; point at the start of the token
            // that character ends, which is what the message talks about.
            const size_t last = src.text_.empty() ? 0 : src.text_.size() - 1;
            // The parser's byte position counts from 1, so one is taken off, and the result is
            // kept within the text for an error at its end.
            size_t at = std::min(rec.errorByte_ > 0 ? rec.errorByte_ - 1 : 0, last);
            if (!src.text_.empty()) {
                if (src.text_[at] == '"' && at > 0) {
                    at = size_t(StringStart(src.text_, long(at)));
                } else if (IsScalarChar(src.text_[at])) {
                    while (at > 0 && IsScalarChar(src.text_[at - 1])) --at;
                }
            }
            src.errorPos_ = PosAt(src.text_, at);
            src.errorMessage_ = rec.errorWhat_.empty() ? "not valid JSON" : Reason(rec.errorWhat_);
        }
        src.where_.clear();
        return src;
    }
    // The recorder builds no values, so the tree comes from this second parse; with exceptions
    // off, a failure shows as a discarded value.
    src.root_ = nlohmann::json::parse(src.text_, nullptr, false);
    src.ok_ = !src.root_.is_discarded();
    if (!src.ok_) src.errorMessage_ = "not valid JSON";
    return src;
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

SourcePos JsonSource::PositionOf(const std::string& pointer) const {
    auto it = where_.find(pointer);
    if (it == where_.end()) return {};
    const long off = it->second.keyOffset >= 0 ? it->second.keyOffset : it->second.valueOffset;
    return off < 0 ? SourcePos{} : PosAt(text_, size_t(off));
}

SourcePos JsonSource::ValuePositionOf(const std::string& pointer) const {
    auto it = where_.find(pointer);
    if (it == where_.end() || it->second.valueOffset < 0) return PositionOf(pointer);
    return PosAt(text_, size_t(it->second.valueOffset));
}

std::string JsonSource::Member(const std::string& pointer, const std::string& key) {
    std::string out = pointer;
    out += '/';
    // One pass over the key, so the tilde written for a slash is not escaped again: a/b~c under
    // the root becomes /a~1b~0c. Lookups need the same escaping to match.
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
