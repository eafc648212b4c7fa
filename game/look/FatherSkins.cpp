/*
 * Dresses a father rig in one of a fixed table of outfits. A table row holds the plain colours and
 * a callback that hangs hats and other extras on the bones. ApplyFatherSkin walks the whole object
 * tree, removes the last outfit's extras, repaints the body parts, runs the row's callback and
 * notes the index in a component on the father, which FatherSkinOf reads back. Parts are found by
 * object name alone, so body parts must keep their "mesh." names and extras must start with
 * "skin.".
 */
#include "game/look/FatherSkins.h"

#include "engine/animation/Rig.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/Accessories.h"
#include "game/look/RigPalette.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game::rigs {

using namespace engine;
using engine::Color;

namespace {

// Remembers which skin a father wears.
class FatherSkinTag final : public Component {
public:
    int index = 0;
};

// The attachment points handed to a skin's callback, so that a table row never has to look bones
// up or test them for null.
struct Bones {
    Transform* head = nullptr;
    Transform* torso = nullptr;
    Transform* handR = nullptr;
    Transform* armR = nullptr;
    // Passed on to each head accessory; ApplyFatherSkin fills in 1.
    float H = 1.0f;
};

// One row of the table. Rows are written as positional initialisers, so a field added or moved
// here must be added or moved in all of them.
struct Skin {
    const char* name;
    unsigned trousers, shoes;
    int hair;         // Palette::Hair shade
    bool shorts;      // bare shins
    bool hidesQuiff;  // a hat sits where his quiff is
    // Runs after the old extras are switched off and the body is repainted.
    std::function<void(const Bones&)> dress;
};

// Short forms for the table. A material name goes with one colour wherever it recurs there:
// skinWizard is 0x5E35B1 on both the hat and the cape.
MaterialRef P(const char* name, unsigned rgb) { return Paint(name, Color::Hex(rgb)); }
MaterialRef G(const char* name, unsigned rgb) { return Gloss(name, Color::Hex(rgb)); }

// Builds the table on the first call and keeps it for the life of the program, so references into
// it stay valid. A row's position is its skin index, and the preview's shirt colours follow the
// same order, so a row put in the middle shifts both. The number of rows must equal
// kFatherSkinCount, because callers check an index against that constant and then use the
// unchecked operator[].
const std::vector<Skin>& Skins() {
    namespace A = Accessories;
    static const std::vector<Skin> skins = {
        {"classic", 0x3E5C9A, 0x6B3F2A, 1, false, false,
         [](const Bones& b) { A::Mustache(b.head, b.H, "skin.mustache", Palette::Hair(1)); }},
        {"sporty", 0x2E2E38, 0xF5F5F5, 2, true, true,
         [](const Bones& b) {
             // All red, peak too: from behind (the play camera's view) a white peak read as a
             // crescent cut out of his head.
             A::Cap(b.head, b.H, "skin.cap", P("skinCapRed", 0xE53935), P("skinCapRed", 0xE53935), true);
             A::Armband(b.armR, "skin.sweatband", P("skinCapWhite", 0xFFFFFF));
         }},
        {"cowboy", 0x7A5A3E, 0x4A2E1E, 1, false, true,
         [](const Bones& b) {
             A::CowboyHat(b.head, b.H, "skin.hat", P("skinCowboyFelt", 0xB5773F), P("skinCowboyBand", 0x3E2416));
             A::Scarf(b.torso, "skin.neckerchief", P("skinNeckerchief", 0xD7322E));
             // Beards and moustaches that use Palette::Hair repeat the shade number of the row's
             // hair column (1 here), so facial hair matches the head. Change the two together.
             A::Mustache(b.head, b.H, "skin.mustache", Palette::Hair(1));
         }},
        {"chef", 0x3A3A44, 0x1F1F24, 1, false, true,
         [](const Bones& b) {
             A::ChefHat(b.head, b.H, "skin.hat", P("skinChefWhite", 0xFBFBFB));
             A::Apron(b.torso, "skin.apron", P("skinChefWhite", 0xFBFBFB));
             A::Mustache(b.head, b.H, "skin.mustache", Palette::Hair(1));
             A::Spatula(b.handR, "skin.spatula", G("skinSteel", 0xC9CED6), P("skinWood", 0xB07A45));
         }},
        {"pirate", 0x2F2A3A, 0x151515, 0, false, true,
         [](const Bones& b) {
             A::Bandana(b.head, b.H, "skin.bandana", P("skinPirateRed", 0xC62828));
             A::EyePatch(b.head, b.H, "skin.patch", P("skinPatch", 0x141414));
             A::Beard(b.head, b.H, "skin.beard", Palette::Hair(0));
         }},
        {"king", 0xF2E4C4, 0xD4A017, 1, false, true,
         [](const Bones& b) {
             A::Crown(b.head, b.H, "skin.crown", G("skinGold", 0xF5C542), G("skinRuby", 0xE0344B));
             A::Cape(b.torso, "skin.cape", P("skinRoyalRed", 0xB71C1C));
             A::Beard(b.head, b.H, "skin.beard", Palette::Hair(1));
         }},
        {"wizard", 0x4527A0, 0x2A1B5C, 5, false, true,
         [](const Bones& b) {
             A::WizardHat(b.head, b.H, "skin.hat", P("skinWizard", 0x5E35B1), G("skinStar", 0xFFE14D));
             A::Cape(b.torso, "skin.cape", P("skinWizard", 0x5E35B1));
             A::Beard(b.head, b.H, "skin.beard", Palette::Hair(5));
         }},
        {"viking", 0x795548, 0x3E2723, 3, false, true,
         [](const Bones& b) {
             A::VikingHelmet(b.head, b.H, "skin.helmet", G("skinIron", 0x9EA3AD), P("skinHorn", 0xF3E9D2));
             A::Beard(b.head, b.H, "skin.beard", Palette::Hair(3));
         }},
        {"dj", 0x263238, 0x76FF03, 0, false, true,
         [](const Bones& b) {
             A::Beanie(b.head, b.H, "skin.beanie", P("skinBeanie", 0x212121), P("skinNeon", 0x76FF03));
             A::Headphones(b.head, b.H, "skin.headphones", G("skinPhones", 0x2B2B2B), G("skinPink", 0xFF4FA3));
             A::Sunglasses(b.head, b.H, "skin.shades", G("skinShades", 0x111114));
         }},
        {"farmer", 0x3E6FB0, 0x5D4037, 4, false, true,
         [](const Bones& b) {
             A::CowboyHat(b.head, b.H, "skin.strawHat", P("skinStraw", 0xE8C872), P("skinStrawBand", 0xC0392B));
             // The same blue as this row's trousers, so the bib and the legs read as one garment.
             A::Overalls(b.torso, "skin.overalls", P("skinDenim", 0x3E6FB0), G("skinBrass", 0xE0B34A));
         }},
        {"detective", 0x4E342E, 0x1B1B1B, 1, false, true,
         [](const Bones& b) {
             A::Fedora(b.head, b.H, "skin.fedora", P("skinFedora", 0x6D4C41), P("skinFedoraBand", 0x212121));
             A::Mustache(b.head, b.H, "skin.mustache", Palette::Hair(1));
             A::Tie(b.torso, "skin.tie", P("skinTieGreen", 0x2E7D32));
         }},
        {"party", 0x1E88E5, 0xFFEB3B, 2, false, true,
         [](const Bones& b) {
             A::PartyHat(b.head, b.H, "skin.partyHat", P("skinPartyCone", 0xFF4081), P("skinPartyPom", 0xFFEB3B));
             A::BowTie(b.torso, "skin.bowTie", P("skinPartyCone", 0xFF4081));
             A::Balloon(b.handR, "skin.balloon", G("skinBalloon", 0x29B6F6));
         }},
        {"hero", 0xE53935, 0xE53935, 0, false, false,
         [](const Bones& b) {
             // A mask leaves the top of the head free, so this row keeps the quiff showing.
             A::Mask(b.head, b.H, "skin.mask", P("skinHeroMask", 0x1E3A8A));
             A::Cape(b.torso, "skin.cape", P("skinHeroCape", 0x1E63D6));
         }},
        {"santa", 0xD32F2F, 0x151515, 5, false, true,
         [](const Bones& b) {
             A::SantaHat(b.head, b.H, "skin.hat", P("skinSantaRed", 0xD32F2F), P("skinSantaWhite", 0xFAFAFA));
             // Takes the white of the hat's trim, not a hair shade as the other bearded rows do.
             A::Beard(b.head, b.H, "skin.beard", P("skinSantaWhite", 0xFAFAFA));
         }},
        {"gentleman", 0x212121, 0x111111, 0, false, true,
         [](const Bones& b) {
             A::TopHat(b.head, b.H, "skin.topHat", P("skinTopHat", 0x1C1C22), P("skinTopHatBand", 0x8E1B3A));
             A::BowTie(b.torso, "skin.bowTie", P("skinTopHatBand", 0x8E1B3A));
             A::Mustache(b.head, b.H, "skin.mustache", Palette::Hair(0));
             A::Glasses(b.head, b.H, "skin.monocle", G("skinGoldFrame", 0xD4A017));
         }},
    };
    return skins;
}

// Lists `t` and everything below it, parents before their children. Nothing here tests whether an
// object is active, so a quiff hidden by an earlier skin can be found and shown again.
void Collect(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (Transform* c : t->children()) Collect(c, out);
}

bool Named(const Transform* t, std::string_view name) { return t->gameObject()->name == name; }

}  // namespace

// A bad index gives "unknown" here, whereas ApplyFatherSkin falls back to skin 0. The text is a
// string literal, so the pointer stays valid.
const char* FatherSkinName(int skinIndex) {
    if (skinIndex < 0 || skinIndex >= kFatherSkinCount) return "unknown";
    return Skins()[size_t(skinIndex)].name;
}

// Also -1 for null and for a proper father rig that ApplyFatherSkin has not dressed yet.
int FatherSkinOf(const GameObject* father) {
    if (!father) return -1;
    auto* tag = father->GetComponent<FatherSkinTag>();
    return tag ? tag->index : -1;
}

// Asking for the skin he already wears is no shortcut: the extras are removed and built anew.
void ApplyFatherSkin(GameObject* father, int skinIndex) {
    if (!father) return;
    Rig* rig = father->GetComponent<Rig>();
    // A head bone is the test for a father rig. Leaving here keeps the tag as it was, so
    // FatherSkinOf still gives its earlier answer.
    if (!rig || !rig->Has(Bone::Head)) {
        Debug::Log("ApplyFatherSkin: '" + father->name + "' is not a father rig (no head bone); nothing was changed");
        return;
    }
    if (skinIndex < 0 || skinIndex >= kFatherSkinCount) {
        Debug::Log("ApplyFatherSkin: there is no skin " + std::to_string(skinIndex) + " (skins are 0 to " +
                   std::to_string(kFatherSkinCount - 1) + "); the default skin is used");
        // Corrected before the table lookup, and the corrected 0 is also what the tag records, not
        // the number asked for.
        skinIndex = 0;
    }
    const Skin& skin = Skins()[size_t(skinIndex)];

    // The list is taken before the new extras exist. They are named "skin." too, so a list made
    // after dressing would remove them along with the old ones.
    std::vector<Transform*> all;
    Collect(father->transform(), all);
    // The skin's name is part of the material's name, as in "fatherTrousers.cowboy", so no two
    // skins ask for different colours under one name.
    const MaterialRef trousers = Paint(std::string("fatherTrousers.") + skin.name, Color::Hex(skin.trousers));
    const MaterialRef shoes = Paint(std::string("fatherShoes.") + skin.name, Color::Hex(skin.shoes));
    const MaterialRef hair = Palette::Hair(skin.hair);
    MaterialRef skinTone;
    for (Transform* t : all) {
        const std::string& n = t->gameObject()->name;
        // A starts-with test: rfind from position 0 can match only at the front, so "skin.hat"
        // passes and "mesh.head" does not.
        if (n.rfind("skin.", 0) == 0) {
            // Last skin's extras go now; they are hidden at once since Destroy waits for the frame's end.
            t->gameObject()->SetActive(false);
            Destroy(t->gameObject());
            continue;
        }
        auto* r = t->gameObject()->GetComponent<MeshRenderer>();
        if (!r) continue;
        // The bare skin colour is read off the head, as no look is kept on the father to ask.
        if (n == "mesh.head") skinTone = r->sharedMaterial();
        if (n == "mesh.hips" || n == "mesh.thigh") r->SetSharedMaterial(trousers);
        else if (n == "mesh.shoe") r->SetSharedMaterial(shoes);
        else if (n == "mesh.hair" || n == "mesh.hairBack" || n == "mesh.quiff" || n == "mesh.fringe" || n == "mesh.brow")
            r->SetSharedMaterial(hair);
        // Set both ways, so a hatless skin brings back the quiff that a hat had hidden.
        if (n == "mesh.quiff") t->gameObject()->SetActive(!skin.hidesQuiff);
    }
    // Shins wait for a second pass because they may need the head's material, and the builder
    // makes the legs before the head. Every skin paints them, so long trousers cover shins that
    // shorts had bared. With no head mesh found, shorts fall back to the trouser colour.
    for (Transform* t : all) {
        if (Named(t, "mesh.shin")) {
            if (auto* r = t->gameObject()->GetComponent<MeshRenderer>()) r->SetSharedMaterial(skin.shorts && skinTone ? skinTone : trousers);
        }
    }

    Bones b{rig->bone(Bone::Head), rig->bone(Bone::Torso), rig->bone(Bone::HandR), rig->bone(Bone::ArmR), 1.0f};
    // All four bones are required, even by a skin that uses only the head. If one is missing the
    // new colours stay, the extras are left out and the index is still recorded.
    if (b.head && b.torso && b.handR && b.armR && skin.dress) skin.dress(b);

    // The tag is reused, so changing skins again and again does not pile up components.
    auto* tag = father->GetComponent<FatherSkinTag>();
    if (!tag) tag = father->AddComponent<FatherSkinTag>();
    tag->index = skinIndex;
}

}  // namespace game::rigs
