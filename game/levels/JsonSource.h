// A JSON text parsed with the position of every value kept, so that a problem found long
// after parsing (a missing field, a wrong type, an unknown component) can still be reported
// at its line and column. Positions are looked up by JSON pointer ("/children/2/name").
//
// The text comes from outside, so the parse is bounded: a text longer than kMaxBytes or
// nested deeper than kMaxDepth is refused (at the place where it crosses the limit) before
// anything grows with it. What is kept per value is a few words, whatever the depth.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::content {

struct SourcePos {
    int line = 0;    // 1-based; 0 when unknown
    int column = 0;  // 1-based, in bytes
};

class JsonSource {
public:
    // The largest shipped level is about 15 KB and nests 8 deep: these leave room for far
    // bigger levels and still bound what a hostile file can cost.
    static constexpr size_t kMaxBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 64;  // objects and arrays inside one another

    // Parses `text`. A syntax error (or a key given twice in one object, or a text past the
    // limits above) leaves ok() false with the place and the reason in errorPos() and
    // errorMessage().
    static JsonSource Parse(std::string text);

    bool ok() const { return ok_; }
    const nlohmann::json& root() const { return root_; }
    SourcePos errorPos() const { return errorPos_; }
    const std::string& errorMessage() const { return errorMessage_; }

    // Where the value at `pointer` is written: for an object member its key, otherwise the
    // first character of the value. The root ("") is the first value of the text.
    SourcePos PositionOf(const std::string& pointer) const;
    // The value itself (for a member, after its key).
    SourcePos ValuePositionOf(const std::string& pointer) const;
    // Line and column of a byte offset of the parsed text (0-based), by binary search.
    SourcePos PositionAt(size_t offset) const;

    // Line and column of a byte offset of `text` (0-based); scans the text, so callers with
    // many offsets into one text use PositionAt.
    static SourcePos PosAt(const std::string& text, size_t offset);
    // The JSON pointer of member `key` (escaped as the pointer syntax wants) or element `index`.
    static std::string Member(const std::string& pointer, const std::string& key);
    static std::string Element(const std::string& pointer, size_t index);

private:
    // One value of the text. Node 0 is the root; members and elements are found through the
    // two maps below, so a node never holds its own path.
    struct Node {
        int64_t keyOffset = -1;
        int64_t valueOffset = -1;
        bool array = false;
    };
    static uint64_t ElementKey(uint32_t parent, size_t index) { return (uint64_t(parent) << 32) | uint64_t(index); }
    static std::string MemberKey(uint32_t parent, std::string_view key);
    // The node at `pointer`, or -1.
    int64_t Find(const std::string& pointer) const;
    void IndexLines(size_t upTo);

    std::string text_;
    nlohmann::json root_;
    std::vector<Node> nodes_;
    std::unordered_map<uint64_t, uint32_t> elements_;
    std::unordered_map<std::string, uint32_t> members_;
    std::vector<size_t> lineStarts_;  // byte offset of the first character of each line
    bool ok_ = false;
    SourcePos errorPos_;
    std::string errorMessage_;

    friend class JsonPositionRecorder;
};

}  // namespace game::content
