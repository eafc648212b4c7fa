/*
 * Turns the text of one level file into a LevelSpec, and that spec into a template that builds the
 * level's objects when it is placed. Loading parses the JSON, walks it once from the root down
 * into a tree of ObjectSpec, then checks the object paths that components mentioned. Faults are
 * gathered as problems instead of ending the read at the first one, and a level with even one
 * problem gets no template. Placing works from the finished spec alone: it creates the objects,
 * then applies the components, then switches off the inactive objects.
 */
#include "game/levels/LevelLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <unordered_map>

namespace game::content {

using nlohmann::json;
using engine::GameObject;
using engine::Vec3;

namespace {

// This bounds a single repeat. Nested repeats can each obey it and still multiply to a million
// copies, which is what kMaxParts is for.
constexpr int kMaxRepeat = 1000;
// Repeats multiply, so a short file can ask for millions of objects: the whole level (objects
// and their components, every copy counted) is held to this. The busiest shipped level makes
// about 210.
constexpr size_t kMaxParts = 20000;
// A hostile file can hold a problem in every few bytes; past this many the rest are counted.
constexpr size_t kMaxProblems = 200;

// ReadObject reports every key that is neither listed here nor starts with '_'. A new field
// therefore has to be added here as well as read there, and named in the message that lists the
// fields.
const std::set<std::string, std::less<>> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                                         "scale", "components", "children", "template", "repeat"};
// Accepted on the root only; on a child these are reported as unknown fields.
const std::set<std::string, std::less<>> kRootOnlyKeys = {"format", "description"};

const char* KindOf(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "true/false";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "something else";
}

std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Holds the state of reading one file, so each file needs its own instance. ReadObject runs first,
// on the root, and recursively fills the specs, the count of parts and the list of pending paths.
// CheckPaths may follow only when the tree is complete and has reached its final place in memory.
// The source and the problem list are borrowed and must outlive the parser.
class Parser {
public:
    Parser(const JsonSource& src, std::string file, LevelProblems& problems)
        : src_(src), file_(std::move(file)), problems_(problems) {}

    // Reporting does not stop the reading: callers leave the faulty field at its default and go
    // on, so one pass can list many mistakes. With `atValue` the position comes from
    // ValuePositionOf instead of PositionOf.
    void Problem(const std::string& pointer, const std::string& message, bool atValue = false) {
        problems_.push_back({file_, atValue ? src_.ValuePositionOf(pointer) : src_.PositionOf(pointer), message});
    }

    // True once the level is past a limit that makes reading on pointless (too many parts):
    // the reading unwinds and the file gives no template.
    bool Stopped() const { return stopped_; }

    // Reads x, y and z (or one number for all three), each within +-limit.
    bool ReadVec3(const json& v, const std::string& ptr, const char* what, Vec3& out, bool allowNumber, double limit) {
        // `out` is written only when all three numbers pass, so on a false return the caller's
        // value is unchanged. A lone number counts three times: 2 gives (2, 2, 2).
        const bool one = allowNumber && v.is_number();
        const bool three =
            v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
        if (!one && !three) {
            Problem(ptr, std::string("\"") + what + "\" must be an array of 3 numbers [x, y, z]" +
                             (allowNumber ? " or one number" : "") + ", not " + KindOf(v));
            return false;
        }
        float xyz[3];
        for (size_t i = 0; i < 3; ++i) {
            const json& e = one ? v : v[i];
            const std::string at = one ? ptr : JsonSource::Element(ptr, i);
            const double d = e.get<double>();
            // The test is made on the double, before narrowing, so a value such as 1e300 is
            // refused and never reaches the conversion to float. Writing it as a negated <= makes
            // NaN fail too.
            if (!(std::fabs(d) <= limit)) {
                // The message drops the limit's fraction, so a limit that is not a whole number
                // would be shown wrongly.
                const std::string bound = std::to_string(int64_t(limit));
                Problem(at, std::string("\"") + what + "\" " + (one ? "is " : "has ") + Short(e) + "; it must be from -" +
                                bound + " to " + bound + " (" + LimitWhy(what) + ")",
                        true);
                return false;
            }
            xyz[i] = float(d);
        }
        out = Vec3(xyz[0], xyz[1], xyz[2]);
        return true;
    }

    // Keyed by the field name passed to ReadVec3. Whatever is neither rotation nor scale, such as
    // position and step, is explained in metres.
    static const char* LimitWhy(const char* what) {
        const std::string w = what;
        if (w == "rotation") return "degrees; ten turns are plenty";
        if (w == "scale") return "a level's pieces are metres across, not kilometres";
        return "metres; a level is a few hundred metres long";
    }

    // A value as written, cut short for a message.
    static std::string Short(const json& v) {
        std::string s = v.dump();
        // A dump of 50 characters becomes its first 37 and three dots, 40 in all.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return s;
    }

    // The size of a whole subtree: an object with two components and one child that has one
    // component gives 1 + 2 + (1 + 1) = 5. Repeated children are already separate entries in
    // `children`, so each copy counts. An object made from a template counts as one, however much
    // the template builds.
    static size_t Parts(const ObjectSpec& s) {
        size_t n = 1 + s.components.size();
        for (const ObjectSpec& c : s.children) n += Parts(c);
        return n;
    }

    // Reads the object at `ptr` into one or more specs (several when it repeats).
    void ReadObject(const json& v, const std::string& ptr, bool isRoot, std::vector<ObjectSpec>& out) {
        // The object's own fields come first, then components, then children, and the repeat last,
        // because a repeat copies the finished subtree. Nothing is added to `out` when the value
        // is not an object or the limit is passed.
        if (stopped_) return;
        if (!v.is_object()) {
            Problem(ptr, std::string("an object of the level must be a JSON object {...}, not ") + KindOf(v), true);
            return;
        }
        ObjectSpec spec;
        spec.pointer = ptr;
        spec.pos = src_.ValuePositionOf(ptr);

        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            if (kObjectKeys.count(key) || (isRoot && kRootOnlyKeys.count(key))) continue;
            if (!key.empty() && key[0] == '_') continue;  // "_comment" and the like
            Problem(JsonSource::Member(ptr, key),
                    "unknown field \"" + key + "\" on an object (fields: name, tag, layer, active, position, rotation, "
                    "scale, template, repeat, components, children" + (isRoot ? ", format, description" : "") + ")");
        }
        // Null means the key is absent. A key written with the JSON value null still yields a
        // pointer and then fails the type test, so "tag": null is reported and not taken as unset.
        auto field = [&](const char* key) -> const json* {
            auto it = v.find(key);
            return it == v.end() ? nullptr : &*it;
        };
        auto member = [&](const char* key) { return JsonSource::Member(ptr, key); };

        // An empty name is refused because an empty `spec.name` means "not given" to EffectiveName
        // and BuildObject.
        if (const json* n = field("name")) {
            if (n->is_string() && !n->get<std::string>().empty()) {
                spec.name = n->get<std::string>();
                if (spec.name.find('/') != std::string::npos) {
                    Problem(member("name"), "an object name must not contain '/' (paths use it between names)");
                }
            } else {
                Problem(member("name"), std::string("\"name\" must be a non-empty string, not ") + KindOf(*n));
            }
        }
        if (const json* t = field("tag")) {
            if (!t->is_string()) {
                Problem(member("tag"), std::string("\"tag\" must be a string, not ") + KindOf(*t));
            } else if (!IsKnownTag(t->get<std::string>())) {
                Problem(member("tag"), "unknown tag \"" + t->get<std::string>() + "\" (known tags: " + List(KnownTags()) + ")");
            } else {
                spec.tag = t->get<std::string>();
            }
        }
        if (const json* l = field("layer")) {
            // The type test must come first, since the reads after it expect an integer. 3.0 is
            // refused as not whole, and an unsigned value too large for int64_t turns negative on
            // conversion and fails the lower bound.
            if (!l->is_number_integer() || l->get<int64_t>() < 0 || l->get<int64_t>() > 31) {
                Problem(member("layer"), "\"layer\" must be a whole number from 0 to 31");
            } else {
                spec.layer = int(l->get<int64_t>());
            }
        }
        if (const json* a = field("active")) {
            if (!a->is_boolean()) {
                Problem(member("active"), std::string("\"active\" must be true or false, not ") + KindOf(*a));
            } else {
                spec.active = a->get<bool>();
            }
        }
        Vec3 tmp;
        if (const json* p = field("position")) {
            if (isRoot) {
                Problem(member("position"), "the level's root is placed by the game (at levelGraphicsStartSpawnPosRef); "
                                            "give positions to its children instead");
            } else if (ReadVec3(*p, member("position"), "position", tmp, false, kMaxCoordinate)) {
                spec.position = tmp;
            }
        }
        if (const json* r = field("rotation")) {
            if (isRoot) {
                Problem(member("rotation"), "the level's root is placed by the game with no rotation; rotate its children");
            } else if (ReadVec3(*r, member("rotation"), "rotation", tmp, false, kMaxDegrees)) {
                spec.rotation = tmp;
            }
        }
        // The only one of the three placement fields that the root may set. The limit is on the
        // absolute value, so zero and negative scales pass.
        if (const json* s = field("scale")) {
            if (ReadVec3(*s, member("scale"), "scale", tmp, true, kMaxScale)) spec.scale = tmp;
        }
        if (const json* t = field("template")) {
            if (!t->is_string() || t->get<std::string>().empty()) {
                Problem(member("template"), std::string("\"template\" must be a template name, not ") + KindOf(*t));
            } else if (isRoot) {
                // Registration is tested while loading, so a misspelt template name is reported
                // with its place in the file. BuildObject looks the name up again at each
                // placement, because the registry may have changed by then.
                Problem(member("template"), "the level's root cannot be a template; put the template on a child");
            } else if (!engine::Templates::Get(t->get<std::string>())) {
                Problem(member("template"), "unknown template \"" + t->get<std::string>() +
                                                "\" (register it in engine::Templates before the levels load)");
            } else {
                spec.templateName = t->get<std::string>();
            }
        }
        // A file without "format" is accepted. On a child the key has already been reported as
        // unknown, so it is not looked at again here.
        if (const json* f = field("format"); f && isRoot) {
            if (!f->is_number_integer() || f->get<int64_t>() != kLevelFormatVersion) {
                Problem(member("format"), "this game reads level format " + std::to_string(kLevelFormatVersion) +
                                              "; the file says " + Short(*f));
            }
        }
        // Only the type is checked here; LoadLevelTextUnguarded takes the text itself.
        if (const json* d = field("description"); d && isRoot) {
            if (!d->is_string()) Problem(member("description"), "\"description\" must be a string");
        }

        if (const json* cs = field("components")) {
            if (!cs->is_array()) {
                Problem(member("components"), std::string("\"components\" must be an array, not ") + KindOf(*cs));
            } else {
                for (size_t i = 0; i < cs->size() && !stopped_; ++i) {
                    ReadComponent((*cs)[i], JsonSource::Element(member("components"), i), spec);
                }
            }
        }
        if (const json* ch = field("children")) {
            if (!ch->is_array()) {
                Problem(member("children"), std::string("\"children\" must be an array, not ") + KindOf(*ch));
            } else {
                // A child that repeats appends several specs and a refused one appends none, so an
                // index in `spec.children` need not match the index in the file. The spec's
                // `pointer` keeps the place in the JSON.
                for (size_t i = 0; i < ch->size() && !stopped_; ++i) {
                    ReadObject((*ch)[i], JsonSource::Element(member("children"), i), false, spec.children);
                }
            }
        }

        // These defaults stay when the repeat is missing or faulty, so the object is still read
        // once and later checks can go on.
        int count = 1;
        Vec3 step(0.0f);
        if (const json* r = field("repeat")) {
            const std::string rp = member("repeat");
            if (isRoot) {
                Problem(rp, "the level's root cannot repeat");
            } else if (!r->is_object()) {
                Problem(rp, "\"repeat\" must be an object {\"count\": N, \"step\": [x, y, z]}");
            } else {
                for (auto it = r->begin(); it != r->end(); ++it) {
                    if (it.key() != "count" && it.key() != "step") {
                        Problem(JsonSource::Member(rp, it.key()), "unknown field \"" + it.key() + "\" in \"repeat\" (fields: count, step)");
                    }
                }
                auto c = r->find("count");
                if (c == r->end()) {
                    Problem(rp, "\"repeat\" needs \"count\"");
                } else if (!c->is_number_integer() || c->get<int64_t>() < 1 || c->get<int64_t>() > kMaxRepeat) {
                    Problem(JsonSource::Member(rp, "count"), "\"count\" must be a whole number from 1 to " + std::to_string(kMaxRepeat));
                } else {
                    count = int(c->get<int64_t>());
                }
                if (auto s = r->find("step"); s != r->end()) {
                    if (ReadVec3(*s, JsonSource::Member(rp, "step"), "step", step, false, kMaxCoordinate)) {
                        // The copies stand on a straight line, so with the first position already
                        // within limits, checking the last one covers those between. With z = 5, a
                        // step of 10 and a count of 4 the copies stand at 5, 15, 25 and 35, and
                        // the last is 5 + 10 * 3.
                        const Vec3 last = spec.position.value_or(Vec3(0.0f)) + step * float(count - 1);
                        if (!(std::fabs(last.x) <= kMaxCoordinate && std::fabs(last.y) <= kMaxCoordinate &&
                              std::fabs(last.z) <= kMaxCoordinate)) {
                            Problem(JsonSource::Member(rp, "step"),
                                    "the last copy of this repeat would stand more than " + std::to_string(int64_t(kMaxCoordinate)) +
                                        " m from its parent (metres; a level is a few hundred metres long)");
                            count = 1;
                        }
                    }
                }
            }
        }

        if (stopped_) return;  // a child went past the limit and said so
        // The children counted their own parts; this object adds its own, and its copies add
        // the whole subtree again each.
        const size_t parts = 1 + spec.components.size();
        // For an object with one component and one child that has two, `parts` is 2 and `each` is
        // 5. With a count of 10 the child has already added 3, then come 2 and 5 * 9 = 45, which
        // makes 50, ten times the subtree.
        const size_t each = Parts(spec);
        made_ += parts;
        if (count > 1) made_ += each * size_t(count - 1);
        // Tested before any copy is made, so an oversized repeat costs no memory. A repeat of 1000
        // inside a repeat of 1000 reaches 1,001,000 here and stops.
        if (made_ > kMaxParts) {
            Problem(count > 1 ? JsonSource::Member(ptr, "repeat") : ptr,
                    "the level makes more than " + std::to_string(kMaxParts) +
                        " objects and components here (repeats multiply: a repeat inside a repeat makes count x count); "
                        "a level needs far fewer (the busiest shipped one makes about 210)",
                    count <= 1);
            stopped_ = true;
            return;
        }

        // A single object keeps `position` unset when the file gives none, so a template's own
        // position survives. Copies of a repeat always get a position, counted from zero when none
        // is given.
        if (count == 1) {
            if (spec.name.find("{i}") != std::string::npos) spec.name = Substitute(spec.name, 1);
            out.push_back(std::move(spec));
            return;
        }
        for (int i = 0; i < count; ++i) {
            ObjectSpec copy = spec;
            // Copies are numbered from 1: "post_{i}" gives post_1, post_2 and so on. Only this
            // object's own name changes. An "{i}" in a child's name was already replaced while the
            // child was read, with the child's own number. Copies named without "{i}" share one
            // name, and a path then finds the first.
            copy.name = Substitute(spec.name, i + 1);
            copy.position = spec.position.value_or(Vec3(0.0f)) + step * float(i);
            out.push_back(std::move(copy));
        }
    }

    static std::string Substitute(std::string name, int index) {
        const std::string number = std::to_string(index);
        // The search resumes behind the inserted number, so each pass moves forward: "a{i}b{i}"
        // with 12 gives "a12b12".
        for (size_t at = name.find("{i}"); at != std::string::npos; at = name.find("{i}", at + number.size())) {
            name.replace(at, 3, number);
        }
        return name;
    }

    // The component's fields are checked now, but its effect waits: the type's parser returns a
    // function that BuildLevel calls at every placement. If that function is empty, no component
    // is added.
    void ReadComponent(const json& v, const std::string& ptr, ObjectSpec& owner) {
        if (!v.is_object()) {
            Problem(ptr, std::string("a component must be an object {\"type\": ...}, not ") + KindOf(v), true);
            return;
        }
        auto t = v.find("type");
        if (t == v.end() || !t->is_string()) {
            Problem(ptr, "a component needs \"type\" (a component type name such as \"BoxCollider\")", true);
            return;
        }
        const std::string type = t->get<std::string>();
        const ComponentParser* parser = FindComponentType(type);
        if (!parser) {
            Problem(JsonSource::Member(ptr, "type"),
                    "unknown component type \"" + type + "\" (known types: " + List(ComponentTypeNames()) + ")", true);
            return;
        }
        ComponentArgs args(src_, file_, ptr, v, problems_);
        ComponentApplier apply = (*parser)(args);
        // Asked after the parser has run, because the keys it did not read are the ones to report.
        for (const std::string& key : args.UnreadKeys()) {
            if (!key.empty() && key[0] == '_') continue;
            Problem(JsonSource::Member(ptr, key), "unknown field \"" + key + "\" for component " + type);
        }
        // A path may name an object further down the file, so it is kept until the whole tree is
        // read. Components are read once, before their object is copied, so a path is checked once
        // however many copies there are.
        for (const ObjectPath& p : args.paths()) pendingPaths_.push_back(p);
        if (apply) owner.components.push_back({type, ptr, std::move(apply)});
    }

    // Every path read by the components must name an object of the level (as far as the file
    // can tell: below a template's object the template decides).
    void CheckPaths(const ObjectSpec& root) {
        for (const ObjectPath& p : pendingPaths_) {
            std::string why;
            if (!PathExists(root, p.path, why)) problems_.push_back({file_, p.pos, why});
        }
    }

    // The child of `parent` named `name` (the first, as the placed level's lookup finds it).
    // Each object's children are indexed once, so many paths into a wide level stay cheap.
    const ObjectSpec* ChildNamed(const ObjectSpec& parent, const std::string& name) {
        // The index is keyed by the spec's address, so it holds only while the tree neither moves
        // nor changes. The inner try_emplace ignores later children of the same name, which keeps
        // the first.
        auto [it, fresh] = childIndex_.try_emplace(&parent);
        if (fresh) {
            for (const ObjectSpec& c : parent.children) it->second.try_emplace(EffectiveName(c), &c);
        }
        auto found = it->second.find(name);
        return found == it->second.end() ? nullptr : found->second;
    }

    // Walks from the root one name at a time. Empty parts and "." are skipped, so "row//post",
    // "./row/post" and "row/post/" all mean "row/post", and an empty path means the root. `why` is
    // set only when the result is false.
    bool PathExists(const ObjectSpec& root, const std::string& path, std::string& why) {
        if (path == ".") return true;
        const ObjectSpec* at = &root;
        std::string walked;
        size_t start = 0;
        // `start` may equal the length, after a trailing slash; the part is then empty and the
        // loop ends at the break.
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!part.empty() && part != ".") {
                const ObjectSpec* next = ChildNamed(*at, part);
                if (!next) {
                    // Children written in the file are tried first. After the first name not found
                    // among them, the rest of the path is not examined.
                    if (!at->templateName.empty()) return true;  // inside a template: checked when placed
                    std::vector<std::string> names;
                    for (const ObjectSpec& c : at->children) {
                        // A wide level could have thousands of children, so the message names 20
                        // and then "...".
                        if (names.size() == 20) {
                            names.push_back("...");
                            break;
                        }
                        names.push_back("\"" + EffectiveName(c) + "\"");
                    }
                    why = "no object at \"" + path + "\": " + (walked.empty() ? "the root" : "\"" + walked + "\"") +
                          " has no child \"" + part + "\"" +
                          (names.empty() ? " (it has no children)" : " (its children: " + List(names) + ")");
                    return false;
                }
                at = next;
                walked += (walked.empty() ? "" : "/") + part;
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return true;
    }

    // Uses the same fallbacks as the GameObject::Create calls in BuildObject. If one side changes
    // alone, a path can pass the check and miss in the placed level.
    static std::string EffectiveName(const ObjectSpec& s) {
        if (!s.name.empty()) return s.name;
        if (!s.templateName.empty()) return s.templateName;
        return "GameObject";
    }

private:
    const JsonSource& src_;
    std::string file_;
    LevelProblems& problems_;
    std::vector<ObjectPath> pendingPaths_;
    std::unordered_map<const ObjectSpec*, std::unordered_map<std::string, const ObjectSpec*>> childIndex_;
    size_t made_ = 0;  // objects and components so far, every copy counted
    bool stopped_ = false;
};

// --- building ---

GameObject* BuildObject(const ObjectSpec& s, engine::Transform* parent, std::vector<std::pair<GameObject*, const ObjectSpec*>>& built,
                        BuildTrace* trace, const std::string& file) {
    // Creates an object before its children, each with its parent ready, and adds them to `built`
    // in that order. Components are left to BuildLevel. `built` and `trace` keep pointers into the
    // spec, so the spec must outlive their use.
    GameObject* o = nullptr;
    if (!s.templateName.empty()) {
        if (engine::TemplateRef t = engine::Templates::Get(s.templateName)) o = t->Build(parent);
        if (!o) {
            engine::Debug::Log(LevelProblem{file, s.pos, "template \"" + s.templateName +
                                                             "\" is no longer registered (or built nothing); an empty "
                                                             "object stands in for it"}
                                   .ToString());
            o = GameObject::Create(s.templateName, parent);
        } else if (o->transform()->parent() != parent) {
            o->transform()->SetParent(parent, false);
        }
    } else {
        o = GameObject::Create(s.name.empty() ? "GameObject" : s.name, parent);
    }
    // Only fields the file gives are set. On a template's object the others keep what the template
    // chose: an entry with just a position leaves its tag, layer, rotation and scale alone.
    if (!s.name.empty()) o->name = s.name;
    if (s.tag) o->tag = *s.tag;
    if (s.layer) o->layer = *s.layer;
    engine::Transform* t = o->transform();
    if (s.position) t->SetLocalPosition(*s.position);
    if (s.rotation) t->SetLocalEulerAngles(*s.rotation);
    if (s.scale) t->SetLocalScale(*s.scale);
    built.emplace_back(o, &s);
    // Of a template's objects only the one it returns is recorded, since those below it have no
    // spec.
    if (trace) (*trace)[o] = &s;
    for (const ObjectSpec& c : s.children) BuildObject(c, t, built, trace, file);
    return o;
}

}  // namespace

namespace {

LevelLoadResult LoadLevelTextUnguarded(const std::string& text, const std::string& file, const std::string& templateName) {
    // Needed before ReadObject, which looks up each component's type by name.
    RegisterBuiltinComponentTypes();
    LevelLoadResult result;
    result.file = file;

    JsonSource src = JsonSource::Parse(text);
    if (!src.ok()) {
        result.problems.push_back({file, src.errorPos(), src.errorMessage()});
        return result;
    }
    const json& root = src.root();
    if (!root.is_object()) {
        result.problems.push_back({file, src.ValuePositionOf(""),
                                   std::string("a level file holds one JSON object (the level's root), not ") + KindOf(root)});
        return result;
    }

    auto spec = std::make_shared<LevelSpec>();
    spec->file = file;
    if (auto d = root.find("description"); d != root.end() && d->is_string()) spec->description = d->get<std::string>();

    Parser parser(src, file, result.problems);
    std::vector<ObjectSpec> roots;
    parser.ReadObject(root, "", true, roots);
    // The root cannot repeat, so a completed read gives exactly one spec. Past the parts limit the
    // tree is incomplete, and neither spec nor template is returned.
    if (roots.size() != 1 || parser.Stopped()) return result;
    spec->root = std::move(roots.front());
    // The root of "low_01.json" is called "low_01" when the file gives no name.
    if (spec->root.name.empty()) spec->root.name = std::filesystem::path(file).stem().string();
    // Runs after the root has moved into `spec`, because the parser's child index relies on
    // addresses that stay put.
    parser.CheckPaths(spec->root);

    // Set before the problems are tested, so a caller can still look at the spec of a level that
    // gets no template.
    result.spec = spec;
    if (!result.problems.empty()) return result;

    // The template's function shares ownership of the spec, which therefore lives as long as the
    // template and serves each placement unchanged.
    std::shared_ptr<const LevelSpec> built = spec;
    result.levelTemplate = engine::MakeTemplate(templateName, [built](engine::Transform* parent) { return BuildLevel(*built, parent); });
    return result;
}

// A file that fails to load says so, whatever failed: even running out of memory on it leaves
// the other levels playable.
LevelLoadResult Refused(const std::string& file, const std::string& why) {
    LevelLoadResult r;
    r.file = file;
    r.problems.push_back({file, {}, why});
    return r;
}

}  // namespace

// Turns exceptions into an ordinary failed result. Problems gathered before the exception are
// dropped, and the reason is the only one listed. std::bad_alloc is caught first because it is
// also a std::exception.
LevelLoadResult LoadLevelText(const std::string& text, const std::string& file, const std::string& templateName) {
    LevelLoadResult result;
    try {
        result = LoadLevelTextUnguarded(text, file, templateName);
    } catch (const std::bad_alloc&) {
        return Refused(file, "there was not enough memory to load this level; it is left out");
    } catch (const std::exception& e) {
        return Refused(file, std::string("this level could not be loaded (") + e.what() + "); it is left out");
    }
    if (result.problems.size() > kMaxProblems) {
        // With 250 problems the first 200 stay and one more entry says that 50 are left, so the
        // list never exceeds 201.
        const size_t more = result.problems.size() - kMaxProblems;
        result.problems.resize(kMaxProblems);
        result.problems.push_back({file, {}, "... and " + std::to_string(more) +
                                                 " more problems (only the first " + std::to_string(kMaxProblems) +
                                                 " are listed; fix these and check again)"});
    }
    return result;
}

// Returns an empty string on success and otherwise the reason; `text` is then not meant for use.
std::string ReadLevelFileText(const std::string& path, std::string& text) {
    text.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return "cannot read the file " + path;
    if (std::filesystem::is_directory(status)) return path + " is a folder, not a level file (a level is a .json file)";
    // Opening a pipe could wait forever for a writer, so anything but a regular file is turned
    // away before the open.
    if (!std::filesystem::is_regular_file(status)) return path + " is not a regular file (a level is a .json file)";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the file " + path;
    try {
        // One byte past the limit is enough for the parser to say where the file is too long.
        text.assign(JsonSource::kMaxBytes + 1, '\0');
        in.read(text.data(), std::streamsize(text.size()));
        // Asking for more than the file holds sets the end and fail flags on a normal read, so
        // only bad() signals an error. gcount() then gives the true length.
        if (in.bad()) return "reading the file " + path + " failed part way";
        text.resize(size_t(in.gcount()));
    } catch (const std::bad_alloc&) {
        return "there was not enough memory to read the file " + path;
    }
    return "";
}

LevelLoadResult LoadLevelFile(const std::string& path, const std::string& templateName) {
    // Only the bare file name goes into the spec and the loader's results; the full path serves
    // for reading.
    const std::string file = std::filesystem::path(path).filename().string();
    std::string text;
    if (std::string e = ReadLevelFileText(path, text); !e.empty()) return Refused(file, e);
    return LoadLevelText(text, file, templateName);
}

GameObject* BuildLevel(const LevelSpec& spec, engine::Transform* parent, BuildTrace* trace) {
    engine::World& world = engine::World::Current();
    world.BeginBuild();
    std::vector<std::pair<GameObject*, const ObjectSpec*>> built;
    GameObject* root = BuildObject(spec.root, parent, built, trace, spec.file);
    // Components go on once every object exists, so references may point anywhere in the level.
    const BuildContext ctx(root);
    // `built` lists parents before children and siblings in file order, so components are applied
    // in that order. An apply function can reach every object through `ctx`, but objects later in
    // the list do not have the components from their own specs yet.
    for (auto& [obj, s] : built) {
        for (const ComponentSpec& c : s->components) {
            if (c.apply) c.apply(obj, ctx);
        }
    }
    // Done last, so every component is applied before the file's "active": false takes effect. A
    // true value is not applied, so an object that a template left inactive stays that way.
    for (auto& [obj, s] : built) {
        if (!s->active) obj->SetActive(false);
    }
    world.EndBuild();
    return root;
}

}  // namespace game::content
