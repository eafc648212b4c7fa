// Level files: a level's geometry and objects as JSON (assets/levels/*.json, described in
// assets/levels/FORMAT.md), turned into an engine template that places the level.
//
// Loading reads the whole file once and reports every problem it finds, each with the file,
// line and column: bad JSON, unknown fields, wrong types, unknown component types, tags,
// templates and meshes, and references to objects the level does not have. A file with any
// problem gives no template; the caller reports it and goes on without that level.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/LevelProblem.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game::content {

inline constexpr int kLevelFormatVersion = 1;

// Values no level can mean. Levels are strips a few hundred metres long, built from pieces a
// few metres across, so these leave a wide margin and still keep every position, angle and
// size where float arithmetic in physics and navigation stays exact enough.
inline constexpr double kMaxCoordinate = 10000.0;  // metres from the parent
inline constexpr double kMaxDegrees = 3600.0;      // ten turns
inline constexpr double kMaxScale = 1000.0;

struct ComponentSpec {
    std::string type;
    std::string pointer;
    ComponentApplier apply;
};

// One object of a level file, after repeats have been expanded.
struct ObjectSpec {
    std::string pointer;  // its JSON pointer in the file
    SourcePos pos;
    std::string name;     // empty: the template's own name, or "GameObject"
    std::optional<std::string> tag;
    std::optional<int> layer;
    bool active = true;
    std::optional<engine::Vec3> position;  // local
    std::optional<engine::Vec3> rotation;  // local Euler degrees
    std::optional<engine::Vec3> scale;     // local
    std::string templateName;              // a registered engine template to build this object from
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

struct LevelSpec {
    std::string file;
    std::string description;
    ObjectSpec root;
};

struct LevelLoadResult {
    std::string file;
    std::shared_ptr<const LevelSpec> spec;  // null when the file could not be read as a level
    engine::TemplateRef levelTemplate;      // null when there was any problem
    LevelProblems problems;
    bool ok() const { return levelTemplate != nullptr; }
};

// `file` names the text in messages; `templateName` is the name the template gets.
LevelLoadResult LoadLevelText(const std::string& text, const std::string& file, const std::string& templateName);
// Reads a level file's text as the loader does: a regular file only, at most one byte past
// JsonSource::kMaxBytes (so the parse can say where it is too long). "" on success, else why not.
std::string ReadLevelFileText(const std::string& path, std::string& text);
// Reads `path` (messages name the file by its name alone).
LevelLoadResult LoadLevelFile(const std::string& path, const std::string& templateName);

// Which object of the file each built object came from (objects made by a template inside
// the level map to nothing).
using BuildTrace = std::unordered_map<const engine::GameObject*, const ObjectSpec*>;

// Builds the level's objects under `parent` and returns the root. Call inside a build (as
// engine::Instantiate does) so that nothing wakes before every reference is wired.
engine::GameObject* BuildLevel(const LevelSpec& spec, engine::Transform* parent, BuildTrace* trace = nullptr);

}  // namespace game::content
