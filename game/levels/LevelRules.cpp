/*
 * Checks a built level against what the gameplay code expects of it: the reward area as last
 * child, required tags, gate names, kid spots and progress triggers. The rules run on built
 * objects rather than on the parsed file, so objects and components that come from templates count
 * too. Run first collects the whole tree, then tests it and adds a problem for each broken rule
 * without stopping at the first. The build trace leads from an object back to its place in the
 * file. One entry point checks a level that is already built; the other builds a throwaway copy
 * first.
 */
#include "game/levels/LevelRules.h"

#include "engine/core/World.h"
#include "game/progress/LevelProgressLink.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/LevelsVariables.h"

#include <functional>

namespace game::content {

using engine::GameObject;

namespace {

// Wider than IsGateName on purpose: Run reports the names that pass here and fail there, such as
// "1x", "26x", "5X" or "02x". A bare "x" passes as well, since there is no other character to
// reject it.
bool LooksLikeGate(const std::string& n) {
    if (n.empty()) return false;
    const char last = n.back();
    if (last != 'x' && last != 'X') return false;
    for (size_t i = 0; i + 1 < n.size(); ++i) {
        if (n[i] < '0' || n[i] > '9') return false;
    }
    return true;
}

bool IsGateName(const std::string& n) {
    for (int i = 2; i <= 25; ++i) {
        if (n == std::to_string(i) + "x") return true;
    }
    return false;
}

// Keeps references to the spec, the trace and the problem list, so all three must outlive it.
class RuleCheck {
public:
    RuleCheck(const LevelSpec& spec, const BuildTrace& trace, LevelProblems& out)
        : spec_(spec), trace_(trace), out_(out) {}

    // The file position of the nearest object that came from the file.
    SourcePos PosOf(const GameObject* o) const {
        // The walk starts at the object itself and goes up, because objects made inside a template
        // are not in the trace; such an object gets the position of the file object that holds it.
        // With no match, or a null object, the root's position is used.
        for (const engine::Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) {
            auto it = trace_.find(t->gameObject());
            if (it != trace_.end()) return it->second->pos;
        }
        return spec_.root.pos;
    }
    void Problem(const GameObject* at, std::string message) { out_.push_back({spec_.file, PosOf(at), std::move(message)}); }

    void Run(GameObject* root) {
        engine::Transform* rt = root->transform();
        if (rt->childCount() == 0) {
            Problem(root, "the level has no children; its last child must be \"Level_End_Mini_Game_Parent\" (the reward area)");
        } else {
            GameObject* last = rt->GetChild(rt->childCount() - 1)->gameObject();
            if (last->name != "Level_End_Mini_Game_Parent") {
                Problem(last, "the level's last child is \"" + last->name +
                                  "\"; it must be \"Level_End_Mini_Game_Parent\" (the end-area switches look only at the last child)");
            }
        }

        std::vector<GameObject*> all;
        // Held in a named std::function and captured by reference so that the lambda can call
        // itself. Parents are stored before their children, so "the second record" below means
        // second in tree order.
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            all.push_back(o);
            for (engine::Transform* c : o->transform()->children()) walk(c->gameObject());
        };
        walk(root);

        bool finish = false, levelEnd = false;
        std::vector<GameObject*> progressTriggers;
        std::vector<LevelsVariables*> records;
        std::vector<LevelProgressLink*> links;
        for (GameObject* o : all) {
            if (o->tag == "Finish") finish = true;
            if (o->tag == "levelend") levelEnd = true;
            if (LooksLikeGate(o->name) && !IsGateName(o->name)) {
                Problem(o, "\"" + o->name + "\" looks like a multiplier gate but is not one of \"2x\" to \"25x\" "
                           "(lower-case x); the finish ignores it");
            }
            if (o->tag == "levelprogress") {
                progressTriggers.push_back(o);
                if (!o->GetComponent<LevelProgress>()) {
                    Problem(o, "\"" + o->name + "\" is tagged levelprogress but has no LevelProgress component");
                }
            }
            for (auto* v : o->GetComponents<LevelsVariables>()) records.push_back(v);
            for (auto* l : o->GetComponents<LevelProgressLink>()) links.push_back(l);
        }
        if (!finish) Problem(root, "the level has no object tagged \"Finish\": the father could never finish it");
        if (!levelEnd) Problem(root, "the level has no object tagged \"levelend\" (the trigger at the start of the reward area)");

        if (records.size() > 1) Problem(records[1]->gameObject(), "the level has more than one LevelsVariables; the finish reads only one");
        for (LevelsVariables* v : records) {
            // More spots than kids is fine, fewer is not: 10 kids with 8 spots gives one problem
            // here. Empty entries are reported one by one below, with indexes counted from 0.
            if (v->allKidsPosRefs.size() < v->allKids.size()) {
                Problem(v->gameObject(), "LevelsVariables has " + std::to_string(v->allKids.size()) + " kids but only " +
                                             std::to_string(v->allKidsPosRefs.size()) +
                                             " spots (allKidsPosRefs needs at least one per kid)");
            }
            for (size_t i = 0; i < v->allKids.size(); ++i) {
                if (!v->allKids[i]) Problem(v->gameObject(), "allKids entry " + std::to_string(i) + " names no object of the placed level");
            }
            for (size_t i = 0; i < v->allKidsPosRefs.size(); ++i) {
                if (!v->allKidsPosRefs[i]) {
                    Problem(v->gameObject(), "allKidsPosRefs entry " + std::to_string(i) + " names no object of the placed level");
                }
            }
        }

        // Counts the tagged objects in the tree, while the record's own list is counted separately
        // below, so one mistake can give two problems. No triggers at all is allowed.
        if (progressTriggers.size() == 1) {
            Problem(progressTriggers[0], "the level has one progress trigger; give it none or at least two (the bar spreads "
                                         "them from the first to the 100% mark)");
        }
        if (links.size() > 1) Problem(links[1]->gameObject(), "the level has more than one LevelProgressTriggers record");
        for (LevelProgressLink* l : links) {
            if (l->triggers.size() == 1) {
                Problem(l->gameObject(), "LevelProgressTriggers lists one trigger; list none or at least two");
            }
            if (!l->triggers.empty() && !l->mark100) Problem(l->gameObject(), "LevelProgressTriggers needs its 100% mark (mark100)");
            for (const auto& t : l->triggers) {
                // Null entries are skipped here because the tag test needs an object to read.
                if (t && t->tag != "levelprogress") {
                    Problem(t.get(), "\"" + t->name + "\" is listed as a progress trigger but is not tagged levelprogress");
                }
            }
        }
        if (progressTriggers.size() >= 2 && links.empty()) {
            Problem(root, "the level has progress triggers but no LevelProgressTriggers record to hand them to the bar");
        }
    }

private:
    const LevelSpec& spec_;
    const BuildTrace& trace_;
    LevelProblems& out_;
};

}  // namespace

// The trace must come from the same build as root, since it is keyed by object address. A null
// root is not checked and gives an empty list.
LevelProblems CheckLevelRules(const LevelSpec& spec, GameObject* root, const BuildTrace& trace) {
    LevelProblems problems;
    if (root) RuleCheck(spec, trace, problems).Run(root);
    return problems;
}

LevelProblems CheckLevelRules(const LevelSpec& spec) {
    LevelProblems problems;
    engine::World& world = engine::World::Current();
    BuildTrace trace;
    // Built inside an outer build and switched off before it ends, so nothing of the level
    // wakes: its behaviours never run and the check leaves no trace in the scene.
    world.BeginBuild();
    // BuildLevel fills the trace, so the rules can only run after it, and they need the objects
    // alive, so they run before the destroy.
    GameObject* root = BuildLevel(spec, nullptr, &trace);
    if (root) RuleCheck(spec, trace, problems).Run(root);
    // Has to come before EndBuild: objects still active when the build ends would wake.
    if (root) root->SetActive(false);
    world.EndBuild();
    // Destroyed at once rather than left in the world. The problems stay valid, as they hold
    // copies of the text and positions and no object pointers.
    if (root) world.DestroyImmediate(root);
    return problems;
}

}  // namespace game::content
