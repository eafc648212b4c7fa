// The components a level file may put on its objects, by type name. Each type has a parser:
// it reads the component's JSON once, when the file loads (reporting every bad or unknown
// field at its line and column), and returns what adds and configures the component each
// time the level is placed. Other folders add their behaviours the same way:
//
//   game::content::RegisterComponentType("Cagedoor", [](game::content::ComponentArgs& a) {
//       const float delay = a.Float("openDelay", 5.0f, game::content::Help("seconds before it opens").AtLeast(0));
//       const auto door = a.Path("door");             // an object of the level, by path
//       return [=](engine::GameObject* obj, const game::content::BuildContext& ctx) {
//           auto* c = obj->AddComponent<Cagedoor>();
//           c->openDelay = delay;
//           c->door = ctx.Resolve(door);
//       };
//   });
//
// Fields a parser never asks for are reported as unknown, so a typo in a level cannot pass
// unnoticed. Object paths are relative to the level's root ("Finish/KidSpot1"; "." is the
// root itself) and are checked when the file loads.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/levels/JsonSource.h"
#include "game/levels/LevelProblem.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::content {

// A reference to an object of the same level, as written in the file.
struct ObjectPath {
    std::string path;        // "Finish/KidSpot1"; empty: not given
    std::string file;        // for messages at build time
    SourcePos pos;
    explicit operator bool() const { return !path.empty(); }
};

// Finds the objects that paths name once the level's objects exist.
class BuildContext {
public:
    explicit BuildContext(engine::GameObject* root) : root_(root) {}
    engine::GameObject* root() const { return root_; }
    // The object at `path`, or nullptr (logged with the file and line) when the placed level
    // has no such object. An empty path gives nullptr silently.
    engine::GameObject* Resolve(const ObjectPath& path) const;
    std::vector<engine::Ref<engine::GameObject>> ResolveAll(const std::vector<ObjectPath>& paths) const;

    // The object at `path` below `from`, without logging.
    static engine::GameObject* Find(engine::GameObject* from, std::string_view path);

private:
    engine::GameObject* root_;
};

// Adds one component (with the values read from the file) to an object being placed.
using ComponentApplier = std::function<void(engine::GameObject* obj, const BuildContext& ctx)>;

// What a parser says of a field where it reads it: a one-line help and, for numbers (each
// coordinate of a vector), the values that make sense at all. A value out of the range is a
// problem at the field. Ranges keep out only what is plainly invalid (a negative size, a zero
// period), never a design choice. Written as Help("seconds there and back").Above(0).
struct FieldNote {
    std::string_view help;      // one line: what the field does, in the level's terms
    std::optional<double> min;  // the smallest value allowed
    std::optional<double> max;  // the largest value allowed
    bool aboveMin = false;      // `min` itself is refused too (a radius, a period)
    std::string_view shape;     // for a field read raw: what it holds ("[[x, y, z], ...]")

    constexpr FieldNote AtLeast(double v) const { return With(v, max, false); }
    constexpr FieldNote Above(double v) const { return With(v, max, true); }
    constexpr FieldNote Within(double lo, double hi) const { return With(lo, hi, false); }
    constexpr FieldNote Shape(std::string_view s) const {
        FieldNote n = *this;
        n.shape = s;
        return n;
    }

private:
    constexpr FieldNote With(std::optional<double> lo, std::optional<double> hi, bool above) const {
        FieldNote n = *this;
        n.min = lo;
        n.max = hi;
        n.aboveMin = above;
        return n;
    }
};

constexpr FieldNote Help(std::string_view help) {
    FieldNote n;
    n.help = help;
    return n;
}

// One field of a component type, as its parser reads it: together they are the level
// format's schema (see ComponentSchema below).
struct FieldSpec {
    std::string name;
    std::string type;          // "number", "int", "bool", "string", "[x, y, z]", "colour", "choice", ...
    std::string defaultText;   // what an absent field means
    std::vector<std::string> choices;  // for "choice"
    bool required = false;
    std::string help;
    std::optional<double> min, max;
    bool aboveMin = false;

    // "above 0", "0 or more", "from 0 to 100", "at most 5"; empty without a range.
    std::string RangeText() const;
    // Whether `v` lies in the range (always, without one).
    bool Allows(double v) const;
};

// Reads one component's fields, recording each problem; every getter returns its default
// when the field is absent or wrong, so a parser reads straight through.
class ComponentArgs {
public:
    ComponentArgs(const JsonSource& src, std::string file, std::string pointer, const nlohmann::json& value,
                  LevelProblems& problems);

    const std::string& type() const { return type_; }
    // Whether the field is given (the note describes it when nothing else reads it).
    bool Has(std::string_view key, const FieldNote& note = {}) const;

    // Each getter takes the field's note (help, range) once; a number out of its range is a
    // problem and gives the default.
    float Float(std::string_view key, float def, const FieldNote& note = {});
    int Int(std::string_view key, int def, const FieldNote& note = {});
    bool Bool(std::string_view key, bool def, const FieldNote& note = {});
    std::string String(std::string_view key, std::string def, const FieldNote& note = {});
    // The range holds for each coordinate.
    engine::Vec3 Vector3(std::string_view key, engine::Vec3 def, const FieldNote& note = {});
    // "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with values from 0 to 1.
    engine::Color Colour(std::string_view key, engine::Color def, const FieldNote& note = {});
    // One of `choices` (compared exactly); a problem listing the choices otherwise.
    template <class E>
    E Choice(std::string_view key, E def, std::initializer_list<std::pair<const char*, E>> choices,
             const FieldNote& note = {});
    ObjectPath Path(std::string_view key, const FieldNote& note = {});
    std::vector<ObjectPath> Paths(std::string_view key, const FieldNote& note = {});
    std::vector<std::string> Strings(std::string_view key, const FieldNote& note = {});

    // The field must be there: a problem when it is not (call before or after reading it).
    void Require(std::string_view key);
    // A problem at the field (or at the component when the field is absent).
    void Error(std::string_view key, const std::string& message);
    // The raw value (marks the field as read); nullptr when absent. The note's `shape` tells
    // the schema what the parser makes of it.
    const nlohmann::json* Raw(std::string_view key, const FieldNote& note = {});

    // True for a number a float can hold (finite, at most about 3.4e38 either way). A parser
    // that reads numbers through Raw checks each with this before converting it.
    static bool FitsFloat(const nlohmann::json& v);

    // Every path read, for the loader's check.
    const std::vector<ObjectPath>& paths() const { return paths_; }
    // Fields present but never read.
    std::vector<std::string> UnreadKeys() const;
    const std::string& pointer() const { return pointer_; }
    SourcePos PosOf(std::string_view key) const;

    // While set, every getter notes the field it reads (its name, type and default) here.
    void RecordFieldsInto(std::vector<FieldSpec>* fields) { schema_ = fields; }

private:
    void Note(std::string_view key, const char* type, std::string defaultText, const FieldNote& note,
              std::vector<std::string> choices = {}) const;
    // A problem (and false) when the number `v` read from `key` is out of the note's range.
    bool InRange(std::string_view key, const FieldNote& note, double v, const nlohmann::json& given);

    const nlohmann::json* Get(std::string_view key);
    void TypeError(std::string_view key, const char* expected);
    std::optional<std::string> ChoiceString(std::string_view key);
    void ChoiceError(std::string_view key, const std::string& got, const std::vector<std::string>& names);

    const JsonSource& src_;
    std::string file_;
    std::string pointer_;
    const nlohmann::json& value_;
    LevelProblems& problems_;
    std::string type_;
    std::set<std::string, std::less<>> read_;
    std::vector<ObjectPath> paths_;
    std::vector<FieldSpec>* schema_ = nullptr;
};

// Reads a component's fields and returns the applier; may return an empty function when the
// fields are too broken to use (after reporting why).
using ComponentParser = std::function<ComponentApplier(ComponentArgs& args)>;

// Registers (or replaces) the parser of component type `type`.
void RegisterComponentType(std::string type, ComponentParser parser);
// Forgets `type` (a parser a test registered for itself); unknown types are ignored.
void UnregisterComponentType(std::string_view type);
// The parser of `type`, or nullptr.
const ComponentParser* FindComponentType(std::string_view type);
std::vector<std::string> ComponentTypeNames();  // sorted

// The fields `type`'s parser reads from a component that gives none, in the order it reads
// them: each field is declared once, where its parser reads it. Empty for an unknown type.
std::vector<FieldSpec> ComponentSchema(std::string_view type);
// Every registered type's fields as a Markdown table (`level_checker --schema`).
std::string ComponentSchemaTable();
// The fields of `types` as a Markdown table (type, field, type, default, range, help).
std::string ComponentSchemaTable(const std::vector<std::string>& types);
// Every registered type's fields as JSON (`level_checker --schema --json`, the level
// generator's field list): {"Type": [{"name", "type", "default", "required", "help",
// "choices"?, "min"?, "max"?, "aboveMin"?}, ...], ...}.
std::string ComponentSchemaJson();

// The object tags a level may use (the game's tags; more can be added).
void RegisterTag(std::string tag);
bool IsKnownTag(std::string_view tag);
std::vector<std::string> KnownTags();

// The built-in types (colliders, bodies, renderers, navigation, the level's own records).
// Called by every loader entry point; safe to call again.
void RegisterBuiltinComponentTypes();

// --- template definitions ---

template <class E>
E ComponentArgs::Choice(std::string_view key, E def, std::initializer_list<std::pair<const char*, E>> choices,
                        const FieldNote& note) {
    if (schema_) {
        std::vector<std::string> all;
        std::string defName;
        for (const auto& [name, value] : choices) {
            all.emplace_back(name);
            if (value == def && defName.empty()) defName = std::string("\"") + name + "\"";
        }
        Note(key, "choice", defName, note, std::move(all));
    }
    std::optional<std::string> s = ChoiceString(key);
    if (!s) return def;
    std::vector<std::string> names;
    for (const auto& [name, value] : choices) {
        if (*s == name) return value;
        names.emplace_back(name);
    }
    ChoiceError(key, *s, names);
    return def;
}

}  // namespace game::content
