// A JSON text parsed with the position of every value kept, so that a problem found long
// after parsing (a missing field, a wrong type, an unknown component) can still be reported
// at its line and column. Positions are looked up by JSON pointer ("/children/2/name").
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace game::content {

struct SourcePos {
    int line = 0;    // 1-based; 0 when unknown
    int column = 0;  // 1-based, in bytes
};

class JsonSource {
public:
    // Parses `text`. A syntax error (or a key given twice in one object) leaves ok() false with
    // the place and the reason in errorPos() and errorMessage().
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

    // Line and column of a byte offset of `text` (0-based).
    static SourcePos PosAt(const std::string& text, size_t offset);
    // The JSON pointer of member `key` (escaped as the pointer syntax wants) or element `index`.
    static std::string Member(const std::string& pointer, const std::string& key);
    static std::string Element(const std::string& pointer, size_t index);

private:
    struct Where {
        long keyOffset = -1;
        long valueOffset = -1;
    };
    std::string text_;
    nlohmann::json root_;
    std::unordered_map<std::string, Where> where_;
    bool ok_ = false;
    SourcePos errorPos_;
    std::string errorMessage_;

    friend class JsonPositionRecorder;
};

}  // namespace game::content
