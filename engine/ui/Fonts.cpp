#include "engine/ui/Fonts.h"

#include "engine/core/Log.h"
#include "engine/ui/detail/FontPick.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {
// Sizes rasterised into the atlas: every text is drawn from the nearest one scaled down, which
// keeps glyph edges crisp from small labels up to titles.
constexpr float kBoldSizes[] = {26.0f, 56.0f, 112.0f};
constexpr float kRegularSizes[] = {26.0f, 56.0f};

struct FontState {
    std::vector<ImFont*> bold, regular;
    Fonts::LoadReport report;
    bool loaded = false;
    int serial = 0;   // stamped into our fonts' names: a context made later at the same address
    char tag[40]{};   // holds other fonts, and must not be mistaken for ours
};
FontState& S() {
    static FontState s;
    return s;
}

// Our fonts are in the current context's atlas (it may have been destroyed and replaced).
bool OursInCurrentAtlas() {
    const FontState& s = S();
    if (!s.loaded || s.bold.empty() || !ImGui::GetCurrentContext()) return false;
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    for (const ImFont* f : atlas->Fonts) {
        if (f == s.bold.front()) return f->ConfigData && std::strncmp(f->ConfigData->Name, s.tag, sizeof(s.tag)) == 0;
    }
    return false;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

const char* PackageFor(std::string path) {
    for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (path.find("comfortaa") != std::string::npos) return "fonts-comfortaa";
    if (path.find("dejavu") != std::string::npos) return "fonts-dejavu-core";
    return nullptr;
}

std::string Pick(const std::vector<std::string>& candidates, std::vector<std::string>& missing) {
    for (const std::string& p : candidates) {
        if (Exists(p)) return p;
        missing.push_back(p);
        const char* pkg = PackageFor(p);
        Debug::Log("UI font missing: " + p +
                   (pkg ? std::string(" (install the Debian package ") + pkg + ")" : std::string(" (check the path)")));
    }
    return {};
}

std::vector<ImFont*> AddSizes(const std::string& path, const float* sizes, size_t count) {
    ImGuiIO& io = ImGui::GetIO();
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0x2190, 0x2193, 0x2605, 0x2606, 0};
    std::vector<ImFont*> out;
    for (size_t i = 0; i < count; ++i) {
        ImFontConfig cfg;
        std::snprintf(cfg.Name, sizeof(cfg.Name), "%s", S().tag);
        cfg.OversampleH = sizes[i] < 40.0f ? 2 : 1;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = false;
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), sizes[i], &cfg, ranges)) out.push_back(f);
        else Debug::Log("UI font could not be read: " + path + " (the file is not a usable TrueType font)");
    }
    return out;
}
}  // namespace

Fonts::LoadReport Fonts::Load() {
    return Load({kDisplayBoldPath, kFallbackBoldPath}, {kDisplayRegularPath, kFallbackRegularPath});
}

Fonts::LoadReport Fonts::Load(const std::vector<std::string>& boldCandidates,
                              const std::vector<std::string>& regularCandidates) {
    FontState& s = S();
    LoadReport r;
    r.boldPath = Pick(boldCandidates, r.missing);
    r.regularPath = Pick(regularCandidates, r.missing);
    if (r.regularPath.empty()) r.regularPath = r.boldPath;
    r.ok = !r.boldPath.empty();
    if (!r.ok) Debug::Log("UI font: no display font found; texts use the built-in font");

    ImGuiContext* ctx = ImGui::GetCurrentContext();
    if (OursInCurrentAtlas() && s.report.boldPath == r.boldPath && s.report.regularPath == r.regularPath) {
        s.report = r;  // already in this atlas: adding the faces again would only grow it
        return r;
    }
    s.bold.clear();
    s.regular.clear();
    s.loaded = false;
    std::snprintf(s.tag, sizeof(s.tag), "brimvale-ui-%d", ++s.serial);
    if (ctx && r.ok) {
        if (ctx->WithinFrameScope) {
            Debug::Log("UI font: Fonts::Load was called inside a UI frame; call it before the first frame");
        } else {
            ImGuiIO& io = ImGui::GetIO();
            // Keep the built-in font first: the debug overlay draws with the atlas's first font.
            if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
            s.bold = AddSizes(r.boldPath, kBoldSizes, std::size(kBoldSizes));
            s.regular = AddSizes(r.regularPath, kRegularSizes, std::size(kRegularSizes));
            io.Fonts->Build();
            // A renderer that already uploaded the atlas needs the new texture.
            if (io.BackendRendererUserData) {
                ImGui_ImplOpenGL3_DestroyFontsTexture();
                ImGui_ImplOpenGL3_CreateFontsTexture();
            }
            s.loaded = !s.bold.empty();
        }
    }
    s.report = r;
    return r;
}

const Fonts::LoadReport& Fonts::lastReport() { return S().report; }

bool Fonts::loaded() { return OursInCurrentAtlas(); }

ImFont* Fonts::detail::Pick(FontStyle style, float px) {
    if (!loaded()) return nullptr;
    const FontState& s = S();
    const std::vector<ImFont*>& list = (style == FontStyle::Regular && !s.regular.empty()) ? s.regular : s.bold;
    for (ImFont* f : list) {
        if (f->FontSize >= px * 0.9f) return f;
    }
    return list.empty() ? nullptr : list.back();
}

}  // namespace engine
