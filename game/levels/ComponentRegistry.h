// The components a level file may put on its objects, by type name. Each type has a parser:
// it reads the component's JSON once, when the file loads (reporting every bad or unknown
// field at its line and column), and returns what adds and configures the component each
// time the level is placed. Other folders add their behaviours the same way:
//
//   game::content::RegisterComponentType("Cagedoor", [](game::content::ComponentArgs& a) {
//       const float delay = a.Float("openDelay", 5.0f);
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

// One field of a component type, as its parser reads it: together they are the level
// format's schema (see ComponentSchema below).
struct FieldSpec {
    std::string name;
    std::string type;          // "number", "int", "bool", "string", "[x, y, z]", "colour", "choice", ...
    std::string defaultText;   // what an absent field means
    std::vector<std::string> choices;  // for "choice"
    bool required = false;
};

// Reads one component's fields, recording each problem; every getter returns its default
// when the field is absent or wrong, so a parser reads straight through.
class ComponentArgs {
public:
    ComponentArgs(const JsonSource& src, std::string file, std::string pointer, const nlohmann::json& value,
                  LevelProblems& problems);

    const std::string& type() const { return type_; }
    bool Has(std::string_view key) const;

    float Float(std::string_view key, float def);
    int Int(std::string_view key, int def);
    bool Bool(std::string_view key, bool def);
    std::string String(std::string_view key, std::string def);
    engine::Vec3 Vector3(std::string_view key, engine::Vec3 def);
    // "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with values from 0 to 1.
    engine::Color Colour(std::string_view key, engine::Color def);
    // One of `choices` (compared exactly); a problem listing the choices otherwise.
    template <class E>
    E Choice(std::string_view key, E def, std::initializer_list<std::pair<const char*, E>> choices);
    ObjectPath Path(std::string_view key);
    std::vector<ObjectPath> Paths(std::string_view key);
    std::vector<std::string> Strings(std::string_view key);

    // The field must be there: a problem when it is not (call before or after reading it).
    void Require(std::string_view key);
    // A problem at the field (or at the component when the field is absent).
    void Error(std::string_view key, const std::string& message);
    // The raw value (marks the field as read); nullptr when absent.
    const nlohmann::json* Raw(std::string_view key);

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
    void Note(std::string_view key, const char* type, std::string defaultText, std::vector<std::string> choices = {}) const;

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
// The parser of `type`, or nullptr.
const ComponentParser* FindComponentType(std::string_view type);
std::vector<std::string> ComponentTypeNames();  // sorted

// The fields `type`'s parser reads from a component that gives none, in the order it reads
// them: each field is declared once, where its parser reads it. Empty for an unknown type.
std::vector<FieldSpec> ComponentSchema(std::string_view type);
// Every registered type's fields as a Markdown table (FORMAT.md's generated part, and
// `level_checker --schema`).
std::string ComponentSchemaTable();

// The object tags a level may use (the game's tags; more can be added).
void RegisterTag(std::string tag);
bool IsKnownTag(std::string_view tag);
std::vector<std::string> KnownTags();

// The built-in types (colliders, bodies, renderers, navigation, the level's own records).
// Called by every loader entry point; safe to call again.
void RegisterBuiltinComponentTypes();

// --- template definitions ---

template <class E>
E ComponentArgs::Choice(std::string_view key, E def, std::initializer_list<std::pair<const char*, E>> choices) {
    if (schema_) {
        std::vector<std::string> all;
        std::string defName;
        for (const auto& [name, value] : choices) {
            all.emplace_back(name);
            if (value == def && defName.empty()) defName = std::string("\"") + name + "\"";
        }
        Note(key, "choice", defName, std::move(all));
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
