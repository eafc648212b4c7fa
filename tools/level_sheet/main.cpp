// level_sheet: a contact sheet of the level set, for looking every level over at once.
//
//   level_sheet [--out DIR] [--band low|medium|all] [--tile WxH] [--columns N] [--difficulty FILE]
//
// For each level template it loads the gameplay scene at the first level number that plays
// the template (so in that level's colours), hides the menus, and takes two pictures: what the
// follow camera shows at the start, and the whole level from straight above. The pictures go
// side by side, labelled with the level number, into one PNG per band (DIR/levels_low.png,
// DIR/levels_medium.png). It also prints, for each level, how the walkable ground stands out
// from the big surfaces under it (water, sand, snow), as a luminance contrast ratio; a level
// under 2:1 is flagged, since its edges are hard to see on a phone. The medium band is laid out
// in the order it is played (level 21 first), not in file order.
//
// Last it compares the start pictures of every pair of levels: the difference of two pictures
// is the mean colour distance of their cells (each picture cut into 18x32 cells and averaged),
// 0 for the same picture and 100 for black against white. It prints each level's nearest
// neighbour and the closest pairs (flagging any under kAlikeBelow as alike) and writes the
// full table to DIR/start_difference.csv.
//
// With --difficulty FILE (a table written by brimvale --difficulty-report FILE) it prints that
// table too and labels each level with its first-attempt wins by the naive, sensible and expert
// players ("N 2/3  S 3/3  E 3/3").
//
// Needs a GL context: SDL_VIDEODRIVER=offscreen without a display.
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InternetProbe.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/content/GameAssembly.h"
#include "engine/render/Window.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UISystem.h"
#include "game/bot/DifficultyReport.h"
#include "game/camera/CameraFollow.h"
#include "game/content/Scenes.h"
#include "game/levels/LevelLibrary.h"
#include "game/look/SharedLook.h"
#include "game/core/SavedKeys.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// ----------------------------------------------------------------------------- the sheet

struct SheetImage {
    // Pixels are stored row by row from the top, four bytes each, so pixel (x, y) starts at (y * w
    // + x) * 4. The PNG is written straight from this buffer, so `rgba` has to stay w * h * 4
    // bytes long.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    SheetImage() = default;
    // Sizes are widened to size_t before multiplying, since a sheet of many large tiles would
    // overflow an int. Alpha is written as 255 so the gaps between cells come out opaque.
    SheetImage(int width, int height, Color fill) : w(width), h(height), rgba(size_t(width) * size_t(height) * 4) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = uint8_t(fill.r * 255.0f);
            rgba[i + 1] = uint8_t(fill.g * 255.0f);
            rgba[i + 2] = uint8_t(fill.b * 255.0f);
            rgba[i + 3] = 255;
        }
    }
    // Holds the bounds check for all drawing: Blit and Fill go through it, so a picture or label
    // that runs over the edge is clipped instead of writing outside the buffer.
    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 255;
    }
    // Copies a frame (top row first, as captures are) with its top left at (x, y).
    void Blit(const FrameCapture& f, int x, int y) {
        for (int row = 0; row < f.height; ++row) {
            for (int col = 0; col < f.width; ++col) {
                const uint8_t* s = &f.rgba[(size_t(row) * size_t(f.width) + size_t(col)) * 4];
                Put(x + col, y + row, s[0], s[1], s[2]);
            }
        }
    }
    void Fill(int x, int y, int fw, int fh, uint8_t r, uint8_t g, uint8_t b) {
        for (int j = 0; j < fh; ++j) {
            for (int i = 0; i < fw; ++i) Put(x + i, y + j, r, g, b);
        }
    }
};

// A 5x7 face for the labels: digits and the few letters they use.
const char* Glyph(char c) {
    switch (c) {
        case '0': return "01110100011001110101110011000101110";
        case '1': return "00100011000010000100001000010001110";
        case '2': return "01110100010000100010001000100011111";
        case '3': return "11111000100010000010000011000101110";
        case '4': return "00010001100101010010111110001000010";
        case '5': return "11111100001111000001000011000101110";
        case '6': return "00110010001000011110100011000101110";
        case '7': return "11111000010001000100010000100001000";
        case '8': return "01110100011000101110100011000101110";
        case '9': return "01110100011000101111000010001001100";
        case 'L': return "10000100001000010000100001000011111";
        case 'M': return "10001110111010110101100011000110001";
        case '!': return "00100001000010000100001000000000100";
        case '/': return "00001000010001000100010001000010000";
        case 'N': return "10001110011010110011100011000110001";
        case 'S': return "01111100001000001110000010000111110";
        case 'E': return "11111100001000011110100001000011111";
        default: return nullptr;
    }
}

// A character cell is six dots wide: five for the glyph and one blank. At scale 3 that is 18
// pixels a character on a bar 27 pixels high, starting 3 pixels above y. Drawn at cy + 4, the bar
// covers cy + 1 to cy + 27 and stays inside the 30 pixel strip above the pictures.
void Label(SheetImage& img, int x, int y, const std::string& text, int scale, bool warn) {
    const int cw = 6 * scale;
    img.Fill(x - scale, y - scale, int(text.size()) * cw + scale, 9 * scale, warn ? 200 : 20, 20, warn ? 30 : 40);
    for (size_t i = 0; i < text.size(); ++i) {
        const char* g = Glyph(text[i]);
        // A character without a face, such as the spaces in the labels, still takes up its cell,
        // because the position comes from i and not from the glyphs drawn so far.
        if (!g) continue;
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (g[row * 5 + col] != '1') continue;
                img.Fill(x + int(i) * cw + col * scale, y + row * scale, scale, scale, 255, 255, 255);
            }
        }
    }
}

// ----------------------------------------------------------------------------- contrast

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Channels are clamped first because SeenColor adds glow to the base colour and can go over 1. The
// weights add up to 1, so the result stays between 0 and 1.
float Luminance(Color c) {
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return 0.2126f * Linear(clamp(c.r)) + 0.7152f * Linear(clamp(c.g)) + 0.0722f * Linear(clamp(c.b));
}
// The order of the arguments doesn't matter, as the brighter colour is put on top. The 0.05 keeps
// the divisor above zero and bounds the result: equal colours give 1, white against black gives
// 1.05 / 0.05 = 21.
float ContrastRatio(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}
// Roughly what a lit top face of the material shows: its glow over its colour in the sun.
Color SeenColor(const MaterialRef& m) {
    // The material must not be null, since it is used at once. As an example, a base channel of
    // 0.8 with a glow of 0.2 at strength 1 gives 0.6 + 0.2 = 0.8.
    const Color base = m->color();
    const Color glow = m->GetColor("_EmissionColor");
    const float k = m->emissionStrength;
    return Color(base.r * 0.75f + glow.r * k, base.g * 0.75f + glow.g * k, base.b * 0.75f + glow.b * k, 1.0f);
}

struct ContrastResult {
    float ratio = 0.0f;  // the lowest found; 0 when the level has no big surface under it
    std::string against;
    Color surface = Color::Hex(0x26233A);  // what that surface shows
};

// The walkable ground against every large surface below it that is not walkable.
ContrastResult MeasureContrast(GameObject* level) {
    ContrastResult r;
    const Color ground = SeenColor(game::content::Look().obstacles1);
    std::function<void(Transform*)> visit = [&](Transform* t) {
        GameObject* o = t->gameObject();
        if (!o->activeInHierarchy()) return;
        auto* mr = o->GetComponent<MeshRenderer>();
        bool walkable = false;  // a renderer of the ground itself (the reward area's floor, a track's skin)
        for (Transform* a = t; a && a != level->transform(); a = a->parent()) walkable |= a->gameObject()->GetComponent<NavMeshSource>() != nullptr;
        if (mr && mr->sharedMaterial() && !walkable) {
            const Vec3 s = t->lossyScale();
            if (s.x * s.z > 200.0f && t->position().y < -0.3f) {
                const float ratio = ContrastRatio(ground, SeenColor(mr->sharedMaterial()));
                if (r.against.empty() || ratio < r.ratio) {
                    r.ratio = ratio;
                    r.against = o->name;
                    r.surface = SeenColor(mr->sharedMaterial());
                }
            }
        }
        for (Transform* c : t->children()) visit(c);
    };
    visit(level->transform());
    return r;
}

// The extent of the placed level's walkable ground, in x and z.
void GroundExtent(GameObject* level, float& minX, float& maxX, float& minZ, float& maxZ) {
    // The limits start inside out so that the first corner replaces all four. If they are still
    // inside out at the end, no walkable ground was found.
    minX = minZ = 1e9f;
    maxX = maxZ = -1e9f;
    std::function<void(Transform*)> visit = [&](Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return;
        for (auto* s : t->gameObject()->GetComponents<NavMeshSource>()) {
            if (s->kind != NavMeshSourceKind::Walkable) continue;
            for (int i = 0; i < 4; ++i) {
                // Bit 0 of i picks the side in x and bit 1 the side in z, so 0 to 3 go round the
                // four top corners. Each is transformed by itself, because on a turned piece any
                // of them can be the outermost.
                const Vec3 corner = s->center + Vec3((i & 1) ? 0.5f : -0.5f, 0.5f, (i & 2) ? 0.5f : -0.5f) * s->size;
                const Vec3 w = t->TransformPoint(corner);
                minX = std::min(minX, w.x);
                maxX = std::max(maxX, w.x);
                minZ = std::min(minZ, w.z);
                maxZ = std::max(maxZ, w.z);
            }
        }
        for (Transform* c : t->children()) visit(c);
    };
    visit(level->transform());
    // Without ground the extent becomes a point at the origin, so the camera height in main comes
    // from the margin alone and not from the huge starting values.
    if (minX > maxX) minX = maxX = minZ = maxZ = 0.0f;
}


// ----------------------------------------------------------------------------- difference

constexpr int kCellsX = 18, kCellsY = 32;
// Two start pictures closer than this read as the same place on a phone.
constexpr float kAlikeBelow = 6.0f;

struct StartPicture {
    int level = 0;
    std::string label;  // "L3" or "M12"
    std::vector<float> cells;  // kCellsX * kCellsY * 3, each 0..1
};

std::vector<float> CellsOf(const FrameCapture& f) {
    std::vector<float> cells(size_t(kCellsX * kCellsY * 3), 0.0f);
    std::vector<int> counts(size_t(kCellsX * kCellsY), 0);
    for (int y = 0; y < f.height; ++y) {
        const int cy = std::min(kCellsY - 1, y * kCellsY / std::max(1, f.height));
        for (int x = 0; x < f.width; ++x) {
            const int cx = std::min(kCellsX - 1, x * kCellsX / std::max(1, f.width));
            const uint8_t* p = &f.rgba[(size_t(y) * size_t(f.width) + size_t(x)) * 4];
            const size_t c = size_t(cy * kCellsX + cx);
            for (int k = 0; k < 3; ++k) cells[c * 3 + size_t(k)] += float(p[k]) / 255.0f;
            ++counts[c];
        }
    }
    for (size_t c = 0; c < counts.size(); ++c) {
        for (int k = 0; k < 3; ++k) cells[c * 3 + size_t(k)] /= float(std::max(1, counts[c]));
    }
    return cells;
}

// 0 (the same) to 100 (black against white everywhere).
float Difference(const StartPicture& a, const StartPicture& b) {
    if (a.cells.size() != b.cells.size() || a.cells.empty()) return 100.0f;
    double sum = 0.0;
    for (size_t c = 0; c < a.cells.size(); c += 3) {
        const float dr = a.cells[c] - b.cells[c], dg = a.cells[c + 1] - b.cells[c + 1], db = a.cells[c + 2] - b.cells[c + 2];
        sum += std::sqrt(dr * dr + dg * dg + db * db);
    }
    return float(100.0 * sum / double(a.cells.size() / 3) / std::sqrt(3.0));
}

// Prints each level's nearest neighbour and the closest pairs; writes the full table.
int ReportDifferences(const std::vector<StartPicture>& pics, const std::string& out) {
    const size_t n = pics.size();
    if (n < 2) return 0;
    std::vector<std::vector<float>> d(n, std::vector<float>(n, 0.0f));
    struct Pair {
        float difference;
        size_t a, b;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            d[i][j] = d[j][i] = Difference(pics[i], pics[j]);
            pairs.push_back({d[i][j], i, j});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.difference < y.difference; });
    std::printf("start pictures: difference of each level to its nearest (0 same, 100 black against white)\n");
    for (size_t i = 0; i < n; ++i) {
        size_t best = i == 0 ? 1 : 0;
        for (size_t j = 0; j < n; ++j) {
            if (j != i && d[i][j] < d[i][best]) best = j;
        }
        std::printf("  level %3d (%s): nearest level %3d (%s) at %.1f\n", pics[i].level, pics[i].label.c_str(),
                    pics[best].level, pics[best].label.c_str(), d[i][best]);
    }
    int alike = 0;
    for (const Pair& p : pairs) alike += p.difference < kAlikeBelow;
    std::printf("start pictures: the closest pairs (%zu pairs, %d alike under %.0f, the least %.1f)\n", pairs.size(), alike,
                kAlikeBelow, pairs.front().difference);
    for (size_t k = 0; k < pairs.size() && k < 10; ++k) {
        const Pair& p = pairs[k];
        std::printf("  levels %3d and %3d: %.1f%s\n", pics[p.a].level, pics[p.b].level, p.difference,
                    p.difference < kAlikeBelow ? "  (alike)" : "");
    }
    const std::string path = (std::filesystem::path(out) / "start_difference.csv").string();
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fprintf(f, "level");
        for (const StartPicture& p : pics) std::fprintf(f, ",%d", p.level);
        std::fprintf(f, "\n");
        for (size_t i = 0; i < n; ++i) {
            std::fprintf(f, "%d", pics[i].level);
            for (size_t j = 0; j < n; ++j) std::fprintf(f, ",%.1f", d[i][j]);
            std::fprintf(f, "\n");
        }
        std::fclose(f);
        std::printf("level_sheet: wrote %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "level_sheet: could not write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = ".", band = "all", difficultyFile;
    int tw = 270, th = 480, columns = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out") {
            out = next();
        } else if (a == "--band") {
            band = next();
        } else if (a == "--tile") {
            if (std::sscanf(next().c_str(), "%dx%d", &tw, &th) != 2) tw = th = 0;
        } else if (a == "--columns") {
            columns = std::atoi(next().c_str());
        } else if (a == "--difficulty") {
            difficultyFile = next();
        } else {
            std::fprintf(stderr,
                         "usage: level_sheet [--out DIR] [--band low|medium|all] [--tile WxH] [--columns N] "
                         "[--difficulty FILE]\n"
                         "Writes DIR/levels_low.png and DIR/levels_medium.png: each level from the follow camera at "
                         "the start and from above.\n");
            return 2;
        }
    }
    if (tw < 64 || th < 64 || tw > 2048 || th > 2048 || columns < 1 || columns > 20 ||
        (band != "low" && band != "medium" && band != "all")) {
        std::fprintf(stderr, "level_sheet: a tile is 64 to 2048 pixels a side, 1 to 20 columns, band low, medium or all\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    game::bot::DifficultyReport difficulty;
    if (!difficultyFile.empty()) {
        std::ifstream f(difficultyFile);
        const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
        std::string error = f ? "" : "cannot read it";
        if (error.empty() && j.is_discarded()) error = "it is not JSON";
        if (error.empty()) game::bot::DifficultyFromJson(j, difficulty, error);
        if (!error.empty()) {
            std::fprintf(stderr, "level_sheet: --difficulty %s: %s (write it with brimvale --headless --difficulty-report FILE)\n",
                         difficultyFile.c_str(), error.c_str());
            return 2;
        }
        std::printf("%s", game::bot::FormatDifficulty(difficulty).c_str());
    }

    Debug::SetEcho(false);
    // The sheets are pictures of level files: the levels are set up in a saved game held in
    // memory, and the player's own is never opened.
    Prefs::OpenUnsaved();
    Screen::SetSize(tw, th);
    if (!Window::Open({.width = tw, .height = th, .title = "level sheet", .hidden = true, .vsync = false, .highDpi = false})) {
        std::fprintf(stderr, "level_sheet: no window (%s); without a display run it with SDL_VIDEODRIVER=offscreen\n",
                     Window::lastError().c_str());
        return 1;
    }
    Fonts::Load();
    Window::ReloadGuiFonts();
    int code = 0;
    {
        World world;
        RenderSystem render;
        game::GameSystems systems(world, game::GameSystems::kLevel);
        systems.Add(&render);
        InternetProbe::SetOverride(true);
        game::AssembleGame();
        const game::content::LevelLibrary& lib = game::content::Levels();
        const int lowCount = int(lib.low.size()), mediumCount = int(lib.medium.size());

        auto capture = [&]() -> FrameCapture {
            render.RequestCapture();
            world.Advance(1, 30.0);
            return render.lastCapture();
        };

        std::vector<StartPicture> pictures;
        for (const std::string which : {"low", "medium"}) {
            if (band != "all" && band != which) continue;
            const bool low = which == "low";
            const int count = low ? lowCount : mediumCount;
            if (count == 0) continue;
            const int rows = (count + columns - 1) / columns;
            const int gap = 8, labelH = 30;
            const int cellW = tw * 2 + gap, cellH = th + labelH;
            SheetImage sheet(columns * cellW + gap, rows * cellH + gap, Color::Hex(0x26233A));
            int flagged = 0;
            for (int slot = 0; slot < count; ++slot) {
                // In play order: slot s is level (first level of the band + s), which plays
                // template k of the band.
                const int level = (low ? 1 : lowCount + 1) + slot;
                const int k = low ? slot : (level - 1) % mediumCount;
                const game::content::LevelEntry& entry = low ? lib.low[size_t(k)] : lib.medium[size_t(k)];
                StaticChecks::currentLevel = level;
                StaticChecks::HighestUnlockedLevel = level;
                Prefs::SetInt(SavedKeys::HighestUnlockedLevel, level);
                world.LoadScene(game::kGameplayScene);
                world.AdvanceSeconds(0.5, 30.0);
                GameplayManager* gm = GameplayManager::_instance();
                if (!gm || !gm->currentlevelGraphicsObj) {
                    std::fprintf(stderr, "level_sheet: level %d (%s) did not load\n", level, entry.file.c_str());
                    code = 1;
                    continue;
                }
                if (gm->canvasRef) gm->canvasRef->SetActive(false);
                GameObject* placed = gm->currentlevelGraphicsObj.get();

                render.settings.fog = true;
                const FrameCapture follow = capture();

                // From above: a narrow lens high up, which flattens the level nearly to a plan.
                Camera* cam = Camera::main();
                if (!cam) {
                    std::fprintf(stderr, "level_sheet: the gameplay scene has no main camera\n");
                    code = 1;
                    break;
                }
                if (auto* f = cam->gameObject()->GetComponent<CameraFollow>()) f->SetEnabled(false);
                float minX, maxX, minZ, maxZ;
                GroundExtent(placed, minX, maxX, minZ, maxZ);
                const float fov = 14.0f;
                const float spanZ = (maxZ - minZ) + 6.0f;
                const float spanX = ((maxX - minX) + 6.0f) / (float(tw) / float(th));
                const float height = std::max(spanZ, spanX) * 0.5f / std::tan(fov * 0.5f * Mathf::Deg2Rad);
                const float saveFov = cam->fieldOfView, saveFar = cam->farClipPlane;
                cam->fieldOfView = fov;
                cam->farClipPlane = height + 100.0f;
                cam->transform()->SetPositionAndRotation(Vec3((minX + maxX) * 0.5f, height, (minZ + maxZ) * 0.5f),
                                                         FromEuler(90.0f, 0.0f, 0.0f));
                render.settings.fog = false;
                // Past the backdrop of a long level the plan shows the level's surface, not
                // strips of sky.
                const ContrastResult contrast = MeasureContrast(placed);
                const bool saveSky = cam->skyGradient;
                const Color saveBackground = cam->backgroundColor;
                cam->skyGradient = false;
                cam->backgroundColor = contrast.surface;
                const float saveShadow = render.settings.shadowDistance;
                render.settings.shadowDistance = height + 100.0f;
                const FrameCapture above = capture();
                render.settings.shadowDistance = saveShadow;
                render.settings.fog = true;
                cam->fieldOfView = saveFov;
                cam->farClipPlane = saveFar;
                cam->skyGradient = saveSky;
                cam->backgroundColor = saveBackground;

                const bool warn = !contrast.against.empty() && contrast.ratio < 2.0f;
                flagged += warn;
                if (contrast.against.empty()) {
                    std::printf("%-14s level %3d: no surface under the ground\n", entry.file.c_str(), level);
                } else {
                    std::printf("%-14s level %3d: ground against \"%s\": contrast %.1f:1%s\n", entry.file.c_str(), level,
                                contrast.against.c_str(), contrast.ratio, warn ? "  (too low: edges hard to see)" : "");
                }

                pictures.push_back({level, std::string(low ? "L" : "M") + std::to_string(k + 1), CellsOf(follow)});

                const int cx = gap + (slot % columns) * cellW, cy = gap + (slot / columns) * cellH;
                if (follow.width == tw && follow.height == th) sheet.Blit(follow, cx, cy + labelH);
                if (above.width == tw && above.height == th) sheet.Blit(above, cx + tw, cy + labelH);
                const std::string name = (low ? "L" : "M") + std::to_string(k + 1) + "  " + std::to_string(level);
                Label(sheet, cx + 4, cy + 4, name + (warn ? " !" : ""), 3, warn);
                if (const game::bot::LevelDifficulty* d = difficulty.Find(level)) {
                    std::string wins;
                    for (auto [model, letter] : {std::pair{game::bot::PlayerModel::Naive, "N"},
                                                 {game::bot::PlayerModel::Sensible, "S"}, {game::bot::PlayerModel::Expert, "E"}}) {
                        if (!d->models.count(model)) continue;
                        const game::bot::ModelRuns& m = d->models.at(model);
                        wins += std::string(wins.empty() ? "" : "  ") + letter + std::to_string(m.firstTryWins) + "/" +
                                std::to_string(m.runs);
                    }
                    Label(sheet, cx + tw + 4, cy + 4, wins, 2, false);
                }
            }
            FrameCapture png;
            png.width = sheet.w;
            png.height = sheet.h;
            png.rgba = std::move(sheet.rgba);
            const std::string path = (std::filesystem::path(out) / ("levels_" + which + ".png")).string();
            if (!RenderSystem::WritePng(png, path)) {
                std::fprintf(stderr, "level_sheet: could not write %s\n", path.c_str());
                code = 1;
            } else {
                std::printf("level_sheet: wrote %s (%d levels, %d with low contrast)\n", path.c_str(), count, flagged);
            }
        }
        if (ReportDifferences(pictures, out) != 0) code = 1;
    }
    Window::Close();
    return code;
}
