/*
 * Keeps the labels of one frame, stamped with that frame's number, and draws them when the
 * renderer can. The first label of a new frame restarts the list itself, so an explicit BeginFrame
 * is optional.
 */
#include "engine/ui/GUI.h"

#include "engine/core/World.h"
#include "engine/ui/detail/UIRenderer.h"

namespace engine {
namespace {
struct LabelRecordState {
    // The largest value matches no real frame, so the record counts as stale until first used.
    uint64_t frame = ~uint64_t(0);
    std::vector<GUILabelRecord> labels;
};
LabelRecordState& state() {
    static LabelRecordState s;
    return s;
}
uint64_t CurrentFrame() { return World::HasCurrent() ? World::Current().frameCount() : 0; }
}  // namespace

void GUI::BeginFrame() {
    auto& s = state();
    s.frame = CurrentFrame();
    s.labels.clear();
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    auto& s = state();
    if (s.frame != CurrentFrame()) BeginFrame();
    s.labels.push_back({rect, std::string(text), style});
    if (UIRenderer::CanDraw()) UIRenderer::DrawLabel(rect, text, style);
}

const std::vector<GUILabelRecord>& GUI::LabelsThisFrame() {
    static const std::vector<GUILabelRecord> none;
    auto& s = state();
    return s.frame == CurrentFrame() ? s.labels : none;
}

}  // namespace engine
