/*
 * Turns the JSON of a level's components into checked values, and later turns the object paths
 * among them into objects. A parser is looked up by type name and run over a ComponentArgs, whose
 * typed readers mark the key as read, fall back to a default and add a problem to a shared list,
 * so one mistake does not stop the rest. BuildContext resolves the collected paths once the level
 * is placed. Running the same parser over an object that holds only its type, with field recording
 * switched on, yields the schema that the table and JSON exports print.
 */
#include "game/levels/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace game::content {

using nlohmann::json;

// Gives text such as "level.json:12:5: message". A line of 0 means the position is unknown, and
// then only the file name is printed.
std::string LevelProblem::ToString() const {
    std::string out = file;
    if (pos.line > 0) out += ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
    out += ": " + message;
    return out;
}

// ---------------------------------------------------------------------------------------
// BuildContext

engine::GameObject* BuildContext::Find(engine::GameObject* from, std::string_view path) {
    // Walks down from the given object one name at a time and gives null as soon as a step has no
    // child. For "Finish/KidSpot1" the first slash is at 6, so the first part is "Finish"; the
    // search restarts at 7, finds no slash and takes "KidSpot1" as the last part.
    if (!from) return nullptr;
    if (path.empty()) return nullptr;
    if (path == ".") return from;
    engine::GameObject* at = from;
    size_t start = 0;
    // Start may equal the length, as after the trailing slash in "Finish/": substr accepts that
    // position and gives an empty part. One more would make it throw.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // Empty and "." parts stay on the current object, so "A//B", "A/./B" and "A/B/" reach the
        // same one as "A/B" does, give or take nothing.
        if (!part.empty() && part != ".") {
            engine::Transform* child = at->transform()->Find(part);
            if (!child) return nullptr;
            at = child->gameObject();
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return at;
}

engine::GameObject* BuildContext::Resolve(const ObjectPath& path) const {
    // An unset path is an optional reference left out, so it gives null without a log line.
    if (!path) return nullptr;
    engine::GameObject* found = Find(root_, path.path);
    if (!found) {
        // By now parsing is over and there is no problem list to add to, so the message is logged,
        // using the file and position that the path has carried along since it was read.
        LevelProblem p{path.file, path.pos, "the placed level has no object at \"" + path.path +
                                                "\" (a template may have changed its children); the reference is left empty"};
        engine::Debug::Log(p.ToString());
    }
    return found;
}

// The result has one entry per path, in the same order, with an empty reference where nothing was
// found.
std::vector<engine::Ref<engine::GameObject>> BuildContext::ResolveAll(const std::vector<ObjectPath>& paths) const {
    std::vector<engine::Ref<engine::GameObject>> out;
    out.reserve(paths.size());
    for (const ObjectPath& p : paths) out.emplace_back(Resolve(p));
    return out;
}

// ---------------------------------------------------------------------------------------
// ComponentArgs

namespace {
// Words for the end of an error sentence, as in "must be a string, not a number". The three JSON
// number kinds share one phrase, since the level's author sees only a number.
const char* KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a true/false value";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Accepts # followed by 6 or 8 hex digits in either case. Out is written only on success, so a
// caller's value survives a failed parse. "#FF8000" gives the bytes 255, 128, 0 and the preset
// alpha 255, which become 1, about 0.502, 0 and 1.
bool ParseHexColour(const std::string& s, engine::Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            // The 1 skips the #. Channel 1 therefore reads characters 3 and 4.
            const char c = s[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') {
                d = unsigned(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                d = unsigned(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                d = unsigned(c - 'A' + 10);
            } else {
                return false;
            }
            // The first digit moves up by 16 when the second arrives: "80" gives 8, then 8 * 16 +
            // 0 = 128.
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = engine::Color(float(v[0]) / 255.0f, float(v[1]) / 255.0f, float(v[2]) / 255.0f, float(v[3]) / 255.0f);
    return true;
}

// The %g format keeps six significant digits and drops trailing zeros, so 0.05 prints as 0.05 and
// not with the float's rounding noise, and 1.0 prints as 1.
std::string Number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(f));
    return buf;
}

// The reverse of ParseHexColour, with quotes included so the text reads as it would in a level
// file. Channels are clamped to 0 to 1 and rounded: 0.5 becomes 127.5, then 128, printed as 80.
// Full alpha is left out.
std::string ColourText(engine::Color c) {
    const auto byte = [](float x) { return unsigned(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    char buf[16];
    if (byte(c.a) == 255) {
        std::snprintf(buf, sizeof buf, "\"#%02X%02X%02X\"", byte(c.r), byte(c.g), byte(c.b));
    } else {
        std::snprintf(buf, sizeof buf, "\"#%02X%02X%02X%02X\"", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
    return buf;
}
}  // namespace

// The level's values all end up as floats, and a double past the float range would turn into
// infinity (or worse: the conversion is undefined) on the way.
bool ComponentArgs::FitsFloat(const json& v) {
    // Refusing non-numbers here too lets Colour use this as its whole check on array elements.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
}

ComponentArgs::ComponentArgs(const JsonSource& src, std::string file, std::string pointer, const json& value,
                             LevelProblems& problems)
    : src_(src), file_(std::move(file)), pointer_(std::move(pointer)), value_(value), problems_(problems) {
    // A value that is no object is tolerated: the type name stays empty and each reader later
    // finds no key and gives its default.
    if (value_.is_object()) {
        auto it = value_.find("type");
        if (it != value_.end() && it->is_string()) type_ = it->get<std::string>();
    }
    // The type key belongs to every component, so it counts as read from the start and is not
    // listed by UnreadKeys.
    read_.insert("type");
}

// Asks without marking the key as read, so a key that is only tested here still turns up in
// UnreadKeys.
bool ComponentArgs::Has(std::string_view key, const FieldNote& note) const {
    Note(key, "value", "none", note);
    return value_.is_object() && value_.find(std::string(key)) != value_.end();
}

SourcePos ComponentArgs::PosOf(std::string_view key) const {
    SourcePos p = src_.PositionOf(JsonSource::Member(pointer_, std::string(key)));
    // A key that is absent has no position of its own, so the position of the whole component is
    // used.
    return p.line > 0 ? p : src_.PositionOf(pointer_);
}

// The typed readers fetch their value here, which is how read_ learns the keys a parser knows.
// Null means the key is absent; a key written as null gives a pointer to a JSON null, which the
// typed readers then report as a wrong type.
const json* ComponentArgs::Get(std::string_view key) {
    read_.insert(std::string(key));
    if (!value_.is_object()) return nullptr;
    auto it = value_.find(std::string(key));
    return it == value_.end() ? nullptr : &*it;
}

// For fields that may take more than one form, where the parser has to see the JSON before
// choosing a typed reader.
const json* ComponentArgs::Raw(std::string_view key, const FieldNote& note) {
    Note(key, "value", "none", note);
    return Get(key);
}

// Records what a parser asks for, but only while a schema is being collected; in a normal parse it
// returns at once. A key has one entry however often it is asked about, and later calls fill in
// what earlier ones left open.
void ComponentArgs::Note(std::string_view key, const char* type, std::string defaultText, const FieldNote& note,
                         std::vector<std::string> choices) const {
    if (!schema_) return;
    const bool raw = std::string_view(type) == "value";
    // An untyped reading may describe its form through the note's shape; a typed reading uses its
    // own type name.
    const std::string kind = raw && !note.shape.empty() ? std::string(note.shape) : std::string(type);
    const auto describe = [&](FieldSpec& f) {
        if (!note.help.empty()) f.help = std::string(note.help);
        // The limits are replaced as a set, so an old minimum cannot mix with a new maximum.
        if (note.min || note.max) {
            f.min = note.min;
            f.max = note.max;
            f.aboveMin = note.aboveMin;
        }
    };
    for (FieldSpec& f : *schema_) {
        if (f.name != key) continue;
        // Asked about (or read raw) first and read typed later: the typed reading tells more.
        if (f.type == "value" && !raw) {
            // LevelProgress shows this: Require first records currentProgress as "value", then Int
            // turns the entry into "int" with default 0. The required mark is not touched and
            // stays.
            f.type = kind;
            f.defaultText = std::move(defaultText);
            f.choices = std::move(choices);
        } else if (f.type == "value") {
            f.type = kind;
        }
        // Once a field has help text, a later note without any leaves both its help and its limits
        // alone.
        if (f.help.empty() || !note.help.empty()) describe(f);
        return;
    }
    // New entries go to the end, so the schema lists fields in the order in which the parser first
    // asks for them.
    FieldSpec f;
    f.name = std::string(key);
    f.type = kind;
    f.defaultText = std::move(defaultText);
    f.choices = std::move(choices);
    describe(f);
    schema_->push_back(std::move(f));
}

// Used in error messages and in the schema table. A minimum of 0 alone reads "0 or more", or
// "above 0" when aboveMin is set; limits of 0 and 100 read "from 0 to 100"; no limits give an
// empty text.
std::string FieldSpec::RangeText() const {
    if (min && max) return "from " + Number(float(*min)) + " to " + Number(float(*max));
    if (min) return aboveMin ? "above " + Number(float(*min)) : Number(float(*min)) + " or more";
    if (max) return "at most " + Number(float(*max));
    return "";
}

// The maximum is inclusive, and so is the minimum unless aboveMin is set: with a minimum of 0 and
// aboveMin, 0 fails and 0.001 passes. NaN is refused first, because comparisons with it are false
// and it would slip through.
bool FieldSpec::Allows(double v) const {
    if (std::isnan(v)) return false;
    if (min && (aboveMin ? v <= *min : v < *min)) return false;
    return !(max && v > *max);
}

// Borrows FieldSpec's own test, so that values are judged by the same rule the schema describes.
// For an array the message names the single number that failed, since the whole list would not
// show which one it was.
bool ComponentArgs::InRange(std::string_view key, const FieldNote& note, double v, const json& given) {
    FieldSpec range;
    range.min = note.min;
    range.max = note.max;
    range.aboveMin = note.aboveMin;
    if (range.Allows(v)) return true;
    const bool vector = given.is_array();
    Error(key, "field \"" + std::string(key) + "\" of " + type_ + (vector ? " has " : " is ") +
                   (vector ? Number(float(v)) : given.dump()) + "; it must be " + range.RangeText() +
                   (note.help.empty() ? "" : " (" + std::string(note.help) + ")"));
    return false;
}

// Adds to the list and returns, without throwing, so the caller must still supply a usable value
// itself.
void ComponentArgs::Error(std::string_view key, const std::string& message) {
    problems_.push_back({file_, PosOf(key), message});
}

// Looks the value up again to say what was found in its place.
void ComponentArgs::TypeError(std::string_view key, const char* expected) {
    const json* v = value_.is_object() && value_.contains(std::string(key)) ? &value_.at(std::string(key)) : nullptr;
    Error(key, "field \"" + std::string(key) + "\" of " + type_ + " must be " + expected + ", not " +
                   (v ? KindOf(*v) : "missing"));
}

// Reports a missing field but returns nothing, so a parser still reads the value afterwards with a
// typed reader. In a schema run it also sets the required mark.
void ComponentArgs::Require(std::string_view key) {
    if (schema_) {
        // Comes before the loop so that an entry exists to be marked, even when this is the first
        // mention of the key.
        Note(key, "value", "none", {});
        for (FieldSpec& f : *schema_) {
            if (f.name == key) f.required = true;
        }
    }
    read_.insert(std::string(key));
    if (!Has(key)) {
        // Points at the component itself, as the missing key has no place in the file.
        problems_.push_back({file_, src_.PositionOf(pointer_),
                             type_ + " needs the field \"" + std::string(key) + "\""});
    }
}

// The checks run from coarse to fine: type, float range, then the note's limits. The first failure
// is reported and gives the default, which is not itself held to the limits.
float ComponentArgs::Float(std::string_view key, float def, const FieldNote& note) {
    Note(key, "number", Number(def), note);
    const json* v = Get(key);
    if (!v) return def;
    if (!v->is_number()) {
        TypeError(key, "a number");
        return def;
    }
    // Has to come before the cast at the end: 1e39 is a fine double but lies beyond the float
    // range.
    if (!FitsFloat(*v)) {
        Error(key, "field \"" + std::string(key) + "\" of " + type_ + " is " + v->dump() +
                       ", past what a float holds (about 3.4e38); give an ordinary number");
        return def;
    }
    if (!InRange(key, note, v->get<double>(), *v)) return def;
    return float(v->get<double>());
}

int ComponentArgs::Int(std::string_view key, int def, const FieldNote& note) {
    Note(key, "int", std::to_string(def), note);
    const json* v = Get(key);
    if (!v) return def;
    // A number written with a decimal point, such as 3.0, is stored as a floating-point value by
    // the JSON library and is refused here.
    if (!v->is_number_integer()) {
        TypeError(key, "a whole number");
        return def;
    }
    // Read as 64 bits first, so that 3000000000 is seen to be too large instead of wrapping round
    // when narrowed to int.
    const int64_t i = v->get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) {
        TypeError(key, "a whole number that fits 32 bits");
        return def;
    }
    if (!InRange(key, note, double(i), *v)) return def;
    return int(i);
}

bool ComponentArgs::Bool(std::string_view key, bool def, const FieldNote& note) {
    Note(key, "bool", def ? "true" : "false", note);
    const json* v = Get(key);
    if (!v) return def;
    // Only true and false count; 0 and 1 are reported.
    if (!v->is_boolean()) {
        TypeError(key, "true or false");
        return def;
    }
    return v->get<bool>();
}

std::string ComponentArgs::String(std::string_view key, std::string def, const FieldNote& note) {
    // The default is shown in quotes, so an empty one is still visible in the schema.
    Note(key, "string", def.empty() ? "\"\"" : "\"" + def + "\"", note);
    const json* v = Get(key);
    if (!v) return def;
    if (!v->is_string()) {
        TypeError(key, "a string");
        return def;
    }
    return v->get<std::string>();
}

std::vector<std::string> ComponentArgs::Strings(std::string_view key, const FieldNote& note) {
    Note(key, "[strings]", "[]", note);
    std::vector<std::string> out;
    const json* v = Get(key);
    if (!v) return out;
    // One entry of another type rejects the whole list, unlike Paths, which drops just the bad
    // entry.
    if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_string(); })) {
        TypeError(key, "an array of strings");
        return out;
    }
    for (const json& e : *v) out.push_back(e.get<std::string>());
    return out;
}

engine::Vec3 ComponentArgs::Vector3(std::string_view key, engine::Vec3 def, const FieldNote& note) {
    Note(key, "[x, y, z]", "[" + Number(def.x) + ", " + Number(def.y) + ", " + Number(def.z) + "]", note);
    const json* v = Get(key);
    if (!v) return def;
    // The size is tested along with the types, because the elements are read by index at the end.
    if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); })) {
        TypeError(key, "an array of 3 numbers [x, y, z]");
        return def;
    }
    if (!std::all_of(v->begin(), v->end(), FitsFloat)) {
        Error(key, "field \"" + std::string(key) + "\" of " + type_ + " has a number past what a float holds (about 3.4e38)");
        return def;
    }
    // The note's limits hold for each component separately. One that fails gives up the whole
    // vector, so the result does not mix given and default components.
    for (const json& e : *v) {
        if (!InRange(key, note, e.get<double>(), *v)) return def;
    }
    return engine::Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

// Takes hex text or an array of 3 or 4 numbers; whatever fits neither form falls through to one
// shared error and the default. A string such as "#GG0000" ends there too.
engine::Color ComponentArgs::Colour(std::string_view key, engine::Color def, const FieldNote& note) {
    Note(key, "colour", ColourText(def), note);
    const json* v = Get(key);
    if (!v) return def;
    engine::Color c;
    if (v->is_string() && ParseHexColour(v->get<std::string>(), c)) return c;
    if (v->is_array() && (v->size() == 3 || v->size() == 4) && std::all_of(v->begin(), v->end(), FitsFloat)) {
        c = engine::Color((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                          v->size() == 4 ? (*v)[3].get<float>() : 1.0f);
        return c;
    }
    TypeError(key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 1)");
    return def;
}

// Gives no value both for a missing key and for a wrong type, but only the second is reported, so
// the caller can use its default in either case without a message of its own.
std::optional<std::string> ComponentArgs::ChoiceString(std::string_view key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        TypeError(key, "a string");
        return std::nullopt;
    }
    return v->get<std::string>();
}

// Quotes each valid name, so that names walkable and obstacle end the message as "walkable",
// "obstacle".
void ComponentArgs::ChoiceError(std::string_view key, const std::string& got, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
    Error(key, "field \"" + std::string(key) + "\" of " + type_ + " is \"" + got + "\"; use one of " + list);
}

// Only the form is checked here, since the object does not exist yet. The path takes its file and
// position with it, so that Resolve can name the place if the lookup fails later.
ObjectPath ComponentArgs::Path(std::string_view key, const FieldNote& note) {
    Note(key, "object path", "none", note);
    const json* v = Get(key);
    if (!v) return {};
    if (!v->is_string() || v->get<std::string>().empty()) {
        TypeError(key, "an object path such as \"Finish/KidSpot1\"");
        return {};
    }
    ObjectPath p{v->get<std::string>(), file_, src_.ValuePositionOf(JsonSource::Member(pointer_, std::string(key)))};
    // Paths does the same, so paths_ ends up with each valid path read from this component.
    paths_.push_back(p);
    return p;
}

// A bad entry is reported and skipped while the good ones are kept. ["A", 5, "B"] reports entry 1
// and returns A and B, so the result can be shorter than the list in the file.
std::vector<ObjectPath> ComponentArgs::Paths(std::string_view key, const FieldNote& note) {
    Note(key, "[object paths]", "[]", note);
    std::vector<ObjectPath> out;
    const json* v = Get(key);
    if (!v) return out;
    if (!v->is_array()) {
        TypeError(key, "an array of object paths");
        return out;
    }
    const std::string member = JsonSource::Member(pointer_, std::string(key));
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        // Addresses the single element, so the message points at the bad entry and not at the
        // start of the list.
        const std::string ptr = JsonSource::Element(member, i);
        if (!e.is_string() || e.get<std::string>().empty()) {
            problems_.push_back({file_, src_.ValuePositionOf(ptr),
                                 "entry " + std::to_string(i) + " of \"" + std::string(key) + "\" of " + type_ +
                                     " must be an object path such as \"Finish/KidSpot1\", not " + KindOf(e)});
            continue;
        }
        ObjectPath p{e.get<std::string>(), file_, src_.ValuePositionOf(ptr)};
        // The copy has to be made first, because the next line moves the path away.
        paths_.push_back(p);
        out.push_back(std::move(p));
    }
    return out;
}

// Useful only after the parser has run: what is left over are keys it did not ask for, such as the
// misspelling "isTriger".
std::vector<std::string> ComponentArgs::UnreadKeys() const {
    std::vector<std::string> out;
    if (!value_.is_object()) return out;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        if (read_.find(it.key()) == read_.end()) out.push_back(it.key());
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// The registries

namespace {
// The map is created on first use, so registering from another file's static initialiser works
// whatever the order. The transparent comparison allows lookups by string_view without building a
// string.
std::map<std::string, ComponentParser, std::less<>>& Parsers() {
    static std::map<std::string, ComponentParser, std::less<>> m;
    return m;
}
// Tags compare by exact case: "Finish" is known, "finish" is not unless it is registered.
std::set<std::string, std::less<>>& Tags() {
    static std::set<std::string, std::less<>> t = {
        "Untagged", "Player", "Enemy", "enemyrange", "enemyai", "boss", "enemybullet", "playerbullet", "axe",
        "innerball", "coin", "ball", "levelend", "showconfetti", "Finish", "left", "right", "puck",
        "pushablewhite", "pushablecolorful", "bgdestroyself", "ring", "obstacle", "levelprogress", "MainCamera"};
    return t;
}
}  // namespace

// A second registration under the same name replaces the first.
void RegisterComponentType(std::string type, ComponentParser parser) { Parsers()[std::move(type)] = std::move(parser); }

void UnregisterComponentType(std::string_view type) {
    auto& m = Parsers();
    // Erases through the iterator, as the lookup is by string_view. Pointers that
    // FindComponentType gave out for this type are dangling afterwards.
    if (auto it = m.find(type); it != m.end()) m.erase(it);
}

// Null means the type is unknown. The pointer leads into the map and stays valid while other types
// come and go, until this type itself is removed.
const ComponentParser* FindComponentType(std::string_view type) {
    auto& m = Parsers();
    auto it = m.find(type);
    return it == m.end() ? nullptr : &it->second;
}

// The map keeps its keys sorted, so the names, and the exports built from them, come out in the
// same order whatever the order of registration.
std::vector<std::string> ComponentTypeNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : Parsers()) out.push_back(k);
    return out;
}

// Runs the real parser over a component that has only a type, so the schema follows the code
// without a separate list. Fields that a parser reads only when another value is present do not
// show up. An unknown type gives an empty list, just like a type without fields.
std::vector<FieldSpec> ComponentSchema(std::string_view type) {
    std::vector<FieldSpec> fields;
    const ComponentParser* parser = FindComponentType(type);
    if (!parser) return fields;
    const JsonSource src = JsonSource::Parse(json{{"type", std::string(type)}}.dump());
    LevelProblems ignored;  // an empty component misses its required fields: that is expected
    ComponentArgs args(src, "schema", "", src.root(), ignored);
    // Must come before the parser runs, as Note records nothing until it has a list to write to.
    args.RecordFieldsInto(&fields);
    (*parser)(args);
    return fields;
}

// Builds a Markdown table with one row per field, or a single row for a type that has none. The
// type's name stands only in the first of its rows.
std::string ComponentSchemaTable(const std::vector<std::string>& types) {
    std::string out = "| type | field | type | default | range | what it does |\n|---|---|---|---|---|---|\n";
    for (const std::string& type : types) {
        const std::vector<FieldSpec> fields = ComponentSchema(type);
        if (fields.empty()) out += "| `" + type + "` | (no fields) | | | | |\n";
        bool first = true;
        for (const FieldSpec& f : fields) {
            std::string kind = f.type;
            // For a field with fixed choices the list of names takes the place of the type.
            if (!f.choices.empty()) {
                kind.clear();
                for (const std::string& c : f.choices) kind += (kind.empty() ? "" : " / ") + ("`\"" + c + "\"`");
            }
            // A required field shows that word, since its recorded default would suggest that it
            // can be left out.
            const std::string def = f.required ? "required" : "`" + f.defaultText + "`";
            out += "| " + (first ? "`" + type + "`" : std::string()) + " | `" + f.name + "` | " + kind + " | " + def +
                   " | " + f.RangeText() + " | " + f.help + " |\n";
            first = false;
        }
    }
    return out;
}

// Covers just the types registered at the time of the call, so RegisterBuiltinComponentTypes has
// to run first for the built-in ones to appear.
std::string ComponentSchemaTable() { return ComponentSchemaTable(ComponentTypeNames()); }

// Holds the same fields as the table, as an object keyed by type name. Choices and limits are
// written only where a field has them, so a reader must treat those keys as optional.
std::string ComponentSchemaJson() {
    json all = json::object();
    for (const std::string& type : ComponentTypeNames()) {
        json fields = json::array();
        for (const FieldSpec& f : ComponentSchema(type)) {
            json e = {{"name", f.name}, {"type", f.type}, {"default", f.defaultText}, {"required", f.required},
                      {"help", f.help}};
            if (!f.choices.empty()) e["choices"] = f.choices;
            if (f.min) e["min"] = *f.min;
            if (f.max) e["max"] = *f.max;
            if (f.aboveMin) e["aboveMin"] = true;
            fields.push_back(std::move(e));
        }
        all[type] = std::move(fields);
    }
    return all.dump(1) + "\n";
}

// The tags form a set, so adding one that is already there changes nothing.
void RegisterTag(std::string tag) { Tags().insert(std::move(tag)); }
bool IsKnownTag(std::string_view tag) { return Tags().find(tag) != Tags().end(); }
// Returns a sorted copy, which later registrations do not affect.
std::vector<std::string> KnownTags() { return {Tags().begin(), Tags().end()}; }

}  // namespace game::content
