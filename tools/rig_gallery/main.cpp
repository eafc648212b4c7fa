// Renders the character and prop rigs to PNG files, for looking them over by eye:
//
//   rig_gallery OUTDIR [lineup|game|poses|dances|skins|crowd|props|sheets|previews|all]
//
// "lineup" shows every character from the front; "game" from the play camera (behind and above
// the father); "poses" the father in each of his states; "dances" every dance; "skins" the
// fifteen father skins; "crowd" the crowd with its outfits; "props" the gate and cage opening;
// "sheets" every clip on the father, six to an image; "previews" the skins as the menus show them.
// Needs a GL context: run with SDL_VIDEODRIVER=offscreen when there is no display.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ProceduralClips.h"
#include "engine/animation/Rig.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/look/FatherPreview.h"
#include "game/look/FatherSkins.h"
#include "game/look/RigPalette.h"
#include "game/look/Rigs.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
namespace rigs = game::rigs;

namespace {

// Builds small scenes of posed rigs and saves pictures of them for checking by eye. main registers
// the rig templates, then runs the chosen shot functions. Each of these opens a Stage of its own,
// and most then place figures, pose them, aim the camera and take a picture, in that order,
// because a picture shows the world as it stands when Shot runs. Sheets opens one Stage per image,
// and Previews needs only the renderer a Stage starts. The hidden window is the one thing that
// outlasts a Stage: the first opens it, later ones reuse it, and main closes it at the end.
struct Stage {
    // Declared first so that it is destroyed last, after the animation system that was built on it
    // and the renderer that was added to it.
    World world;
    std::unique_ptr<RenderSystem> render;
    AnimationSystem animation{world};
    Camera* camera = nullptr;
    std::vector<GameObject*> actors;

    // Returns false, with the reason on stderr, when there is no window or renderer. The camera is
    // then still null, so callers must give up before calling Look or Shot.
    bool Open(int w, int h) {
        Screen::SetSize(w, h);
        if (!Window::IsOpen() && !Window::Open({.width = w, .height = h, .title = "rig gallery", .hidden = true, .vsync = false})) {
            std::fprintf(stderr, "rig_gallery: no window: %s\n", Window::lastError().c_str());
            return false;
        }
        // The renderer needs a GL context, so it can only be made once the window is open.
        render = std::make_unique<RenderSystem>();
        if (!render->ready()) {
            std::fprintf(stderr, "rig_gallery: the renderer did not start\n");
            return false;
        }
        world.AddSystem(render.get());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 40.0f;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(FromEuler(50, 150, 0));
        sun->AddComponent<Light>();
        auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>(
            Mesh::Plane(), rigs::Paint("galleryGround", Color::Hex(0xBFE6A8)));
        ground->transform()->SetLocalScale(Vec3(4.0f, 1.0f, 4.0f));
        return true;
    }
    // The world holds a plain pointer to the renderer, which is destroyed before the world is, so
    // it has to be taken out first. Open can fail before there is a renderer, hence the check.
    ~Stage() {
        if (render) world.RemoveSystem(render.get());
    }

    // The cameras here stand at negative z looking towards positive z, so the default yaw of 180
    // turns a figure to face them and a yaw of 0 shows its back.
    GameObject* Place(const char* templ, Vec3 at, float yaw = 180.0f) {
        GameObject* go = Instantiate(Templates::Get(templ), at, FromEuler(0, yaw, 0));
        actors.push_back(go);
        return go;
    }
    void Look(Vec3 eye, Vec3 target) {
        camera->transform()->SetPosition(eye);
        camera->transform()->LookAt(target);
    }
    // The request has to come before the frame is run, as it is that one frame which gets saved.
    // Anything placed or posed later is missing from the picture.
    void Shot(const std::string& path) {
        render->RequestScreenshot(path);
        world.Advance(1);
    }
};

// Sets `params` on the figure's animator and plays it for `seconds` at 60 frames a second, so
// that its state machine reaches the state those parameters call for.
void PoseAt(GameObject* go, std::initializer_list<const char*> params, float seconds) {
    Animator* a = go->GetComponent<Animator>();
    if (!a) return;
    for (const char* p : params) a->SetBool(p, true);
    // Time passes in small steps, not one jump: 0.6 seconds is about 36 updates. The flags stay
    // set afterwards, and zero seconds would run no update.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) a->Update(1.0f / 60.0f);
}

void Lineup(const std::string& out, bool fromGame) {
    Stage s;
    if (!s.Open(fromGame ? 720 : 1280, fromGame ? 1280 : 720)) return;
    const char* kinds[] = {"rig.kid.0", "rig.kid.1", "rig.father", "rig.guard", "rig.meleeEnemy", "rig.crowd",
                           "rig.kid.2", "rig.kid.3"};
    // Eight figures 1.5 apart run from -5.25 to 5.25, centred on the camera. Adding a kind means
    // moving this start too.
    float x = -5.25f;
    for (const char* k : kinds) {
        GameObject* go = s.Place(k, Vec3(x, 0, 0), fromGame ? 0.0f : 180.0f);
        if (fromGame) {
            Animator* a = go->GetComponent<Animator>();
            // The rigs do not share one name for their moving flag, so the names are tried in
            // turn. "walk" is taken untested, which is why the next line checks again before
            // posing.
            const char* p = a->HasParameter("walking") ? "walking" : (a->HasParameter("left") ? "left" : "walk");
            if (a->HasParameter(p)) PoseAt(go, {p}, 0.6f);
        }
        x += 1.5f;
    }
    if (fromGame) {
        s.Look(Vec3(0, 7.5f, -9.5f), Vec3(0, 0.5f, 2.0f));
        s.Shot(out + "/game.png");
    } else {
        s.Look(Vec3(0, 2.2f, -9.0f), Vec3(0, 1.0f, 0));
        s.Shot(out + "/lineup.png");
        // The father is third in the row, at -2.25, and the guard fourth, at -0.75; aiming at -1.5
        // puts the close-up midway between them.
        s.Look(Vec3(-2.0f, 1.4f, -3.4f), Vec3(-1.5f, 1.2f, 0));
        s.Shot(out + "/faces.png");
    }
}

void Poses(const std::string& out) {
    Stage s;
    if (!s.Open(1280, 720)) return;
    struct P {
        // Only a view of an array that the braces of the table below keep alive. A copy of a P
        // that outlived the table would point at nothing.
        std::initializer_list<const char*> params;
        float t;
    };
    const P poses[] = {{{}, 0.5f},
                       {{"walking"}, 0.4f},
                       {{"walking", "slide"}, 0.6f},
                       {{"walking", "jump"}, 0.5f},
                       {{"walking", "kick1"}, 0.38f},
                       {{"walking", "kick2"}, 0.42f},
                       {{"die"}, 2.0f},
                       {{"dance0"}, 1.1f}};
    float x = -5.6f;
    for (const P& p : poses) {
        GameObject* go = s.Place("rig.father", Vec3(x, 0, 0), 150.0f);
        PoseAt(go, p.params, p.t);
        x += 1.6f;
    }
    s.Look(Vec3(0, 3.0f, -10.0f), Vec3(0, 0.8f, 0));
    s.Shot(out + "/poses.png");
}

void Dances(const std::string& out) {
    Stage s;
    if (!s.Open(1280, 720)) return;
    float x = -4.5f;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = s.Place("rig.father", Vec3(x, 0, 1.2f), 180.0f);
        // The list passed to PoseAt carries only a pointer, so the text is kept in a named string
        // that lasts through the call.
        std::string d = "dance" + std::to_string(i);
        PoseAt(go, {d.c_str()}, 1.2f);
        x += 3.0f;
    }
    x = -5.4f;
    for (int i = 1; i <= 7; ++i) {
        GameObject* go = s.Place("rig.crowd.dancing", Vec3(x, 0, -1.2f), 180.0f);
        std::string d = "idledance" + std::to_string(i);
        PoseAt(go, {d.c_str()}, 0.9f);
        x += 1.8f;
    }
    s.Look(Vec3(0, 3.2f, -11.0f), Vec3(0, 0.9f, 0));
    s.Shot(out + "/dances.png");
}

void Skins(const std::string& out) {
    Stage s;
    if (!s.Open(1280, 800)) return;
    for (int i = 0; i < rigs::kFatherSkinCount; ++i) {
        // Five to a row, with later rows further from the camera. Skin 7 is column 2 of row 1: x
        // is -4.8 + 1.6 * 3 = 0 and z is -1.5 + 2.2 = 0.7.
        float x = -4.8f + 1.6f * float(i % 5 * 1.5f);
        float z = -1.5f + 2.2f * float(i / 5);
        GameObject* go = s.Place("rig.father", Vec3(x * 0.85f, 0, z), 180.0f);
        rigs::ApplyFatherSkin(go, i);
        PoseAt(go, {}, 0.3f);
    }
    s.world.Advance(1);  // the previous skin's extras are destroyed at the frame's end
    s.Look(Vec3(0, 5.0f, -13.0f), Vec3(0, 0.8f, 1.0f));
    s.Shot(out + "/skins.png");
}

void Crowd(const std::string& out) {
    Stage s;
    if (!s.Open(1280, 720)) return;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = s.Place(i % 2 ? "rig.crowd" : "rig.crowd.dancing", Vec3(-4.0f + 2.0f * float(i), 0, 0), 180.0f);
        rigs::CrowdOutfit o = rigs::FindCrowdOutfit(go);
        // Figure i shows hat i and tool i. The size checks let the row be longer than either list;
        // a figure past the end just has nothing switched on.
        if (i < int(o.hats.size())) o.hats[size_t(i)]->SetActive(true);
        if (i < int(o.tools.size())) o.tools[size_t(i)]->SetActive(true);
        if (i == 4 && o.tie) o.tie->SetActive(true);
        PoseAt(go, {}, 0.3f);
    }
    s.Look(Vec3(0, 2.4f, -8.0f), Vec3(0, 1.0f, 0));
    s.Shot(out + "/crowd.png");
}

void Props(const std::string& out) {
    Stage s;
    if (!s.Open(1280, 720)) return;
    GameObject* gateShut = s.Place("rig.gate", Vec3(-4.0f, 0, 2.0f), 0.0f);
    GameObject* gateOpen = s.Place("rig.gate", Vec3(0.0f, 0, 2.0f), 0.0f);
    rigs::SetGateColor(gateOpen, Color::Hex(0x43A047));
    gateOpen->GetComponent<Animator>()->SetBool("open", true);
    // The animator first runs with the flag set and no time passing, then moves on by a full
    // second. The cage door below does the same but stops at 0.45 seconds.
    gateOpen->GetComponent<Animator>()->Update(0.0f);
    gateOpen->GetComponent<Animator>()->Update(1.0f);
    (void)gateShut;
    GameObject* cage = s.Place("rig.cageDoor", Vec3(4.2f, 0, 2.0f), 0.0f);
    cage->GetComponent<Animator>()->SetBool("open", true);
    cage->GetComponent<Animator>()->Update(0.0f);
    cage->GetComponent<Animator>()->Update(0.45f);
    s.Place("rig.kid.1", Vec3(4.0f, 0.2f, 2.2f), 180.0f);
    s.Look(Vec3(0, 5.0f, -9.0f), Vec3(0, 0.8f, 2.0f));
    s.Shot(out + "/props.png");
}

// Every humanoid clip on the father, six to a sheet, at two moments each, seen from the
// front-left: sheet0.png, sheet1.png, ...
void Sheets(const std::string& out) {
    std::vector<std::string> names;
    for (const std::string& n : Clips::Names()) {
        // rfind with position 0 can match only at the start of the name, so this drops clips by
        // prefix; a name with "gate." further in is kept.
        if (n.rfind("gate.", 0) != 0 && n.rfind("cage.", 0) != 0) names.push_back(n);
    }
    // Fourteen clips would give three sheets of six, six and two. The Stage is made anew each time
    // round, so no figure carries over to the next sheet.
    for (size_t first = 0, sheet = 0; first < names.size(); first += 6, ++sheet) {
        Stage s;
        if (!s.Open(1280, 720)) return;
        for (size_t i = first; i < std::min(first + 6, names.size()); ++i) {
            ClipRef clip = Clips::ByName(names[i]);
            for (int moment = 0; moment < 2; ++moment) {
                float x = -5.0f + 2.0f * float(i - first);
                GameObject* go = s.Place("rig.father", Vec3(x, 0, moment == 0 ? 0.0f : 3.0f), 210.0f);
                // The pose is set by hand below, and Shot still runs a frame, in which a live
                // animator could replace it.
                go->GetComponent<Animator>()->SetEnabled(false);
                Pose pose;
                // A clip of 2 seconds is sampled at 0.6 in the front row and at 1.5 in the back
                // row.
                clip->Sample(clip->length * (moment == 0 ? 0.3f : 0.75f), pose);
                go->GetComponent<Rig>()->ApplyPose(pose);
            }
        }
        s.Look(Vec3(-3.0f, 4.0f, -9.0f), Vec3(-0.5f, 0.8f, 1.5f));
        std::string names6;
        for (size_t i = first; i < std::min(first + 6, names.size()); ++i) names6 += names[i] + " ";
        // The images carry no labels, so this line is the key to them: names are listed in column
        // order, left to right.
        std::fprintf(stderr, "sheet%zu: %s\n", sheet, names6.c_str());
        s.Shot(out + "/sheet" + std::to_string(sheet) + ".png");
    }
}

// The fifteen skin previews the menus show (FatherPreview.h), five to a row on a grey sheet
// so their transparent edges show: previews.png.
void Previews(const std::string& out) {
    Stage s;
    if (!s.Open(720, 1280)) return;
    constexpr int kSize = 200;
    FrameCapture sheet;
    sheet.width = kSize * 5;
    // Three rows of five hold fifteen previews. The copy below does no bounds check, so more skins
    // need more rows here.
    sheet.height = kSize * 3;
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
    for (int i = 0; i < rigs::kFatherSkinCount; ++i) {
        FrameCapture p = PreviewRenderer::ReadPixels(rigs::FatherSkinPreview(i, {.width = kSize, .height = kSize}));
        if (p.rgba.empty()) {
            std::fprintf(stderr, "rig_gallery: no preview for skin %d\n", i);
            return;
        }
        // Skin 7 has its top left corner at (400, 200).
        const int ox = (i % 5) * kSize, oy = (i / 5) * kSize;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* src = &p.rgba[(size_t(y) * kSize + size_t(x)) * 4];
                uint8_t* dst = &sheet.rgba[((size_t(oy + y) * size_t(sheet.width)) + size_t(ox + x)) * 4];
                const float a = src[3] / 255.0f;
                const uint8_t back = ((x / 16 + y / 16) % 2) ? 150 : 120;
                // Blends by alpha over the checks, with 0.5 added to round to the nearest. A
                // source of 255 at alpha 51 (0.2) over 120 gives 51 + 96 = 147.
                for (int c = 0; c < 3; ++c) dst[c] = uint8_t(src[c] * a + back * (1.0f - a) + 0.5f);
                dst[3] = 255;
            }
        }
    }
    RenderSystem::WritePng(sheet, out + "/previews.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rig_gallery OUTDIR [lineup|game|poses|dances|skins|crowd|props|sheets|previews|all]\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string which = argc > 2 ? argv[2] : "all";
    std::filesystem::create_directories(out);
    Debug::SetEcho(false);
    // Must come before any shot runs, since Place looks its templates up by name.
    rigs::RegisterRigTemplates();
    const std::pair<const char*, std::function<void()>> shots[] = {
        {"lineup", [&] { Lineup(out, false); }}, {"game", [&] { Lineup(out, true); }},
        {"poses", [&] { Poses(out); }},          {"dances", [&] { Dances(out); }},
        {"skins", [&] { Skins(out); }},          {"crowd", [&] { Crowd(out); }},
        {"props", [&] { Props(out); }},          {"sheets", [&] { Sheets(out); }},
        {"previews", [&] { Previews(out); }},
    };
    bool any = false;
    for (auto& [name, run] : shots) {
        if (which == "all" || which == name) {
            run();
            any = true;
        }
    }
    // Each Stage, and the renderer in it, is gone by now, so nothing still needs the GL context.
    Window::Close();
    // Echo was turned off above, so the log gathered during the shots is printed here in one
    // piece.
    for (const std::string& line : Debug::LinesSince(0)) std::fprintf(stderr, "%s\n", line.c_str());
    if (!any) {
        std::fprintf(stderr, "rig_gallery: unknown shot '%s'\n", which.c_str());
        return 2;
    }
    return 0;
}
