#include "game/behaviours/texts/FPSDisplay.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/GUI.h"

#include <cmath>
#include <cstdio>

using namespace engine;

void FPSDisplay::Start() { canshow = false; }

void FPSDisplay::Update() {
    // The real frame rate, also while game time stands still (a pause, the level editor).
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    framesTime += Time::unscaledDeltaTime();
    if (framesTime > updateInterval) canshow = true;
}

void FPSDisplay::OnGUI() {
    if (!visible) return;
    const int w = Screen::width();
    const int h = Screen::height();
    GUIStyle style;
    style.alignment = TextAnchor::UpperCenter;
    style.fontSize = h * 4 / 100;
    style.color = Color(1, 0, 0, 1);
    const Rect rect(0.0f, 0.0f, float(w), float(h * 2 / 100));
    // The average is 0 until a frame has been measured, hence the guard against dividing by it.
    const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    char buf[48];
    std::snprintf(buf, sizeof buf, " (%.0f fps)", double(fps));
    GUI::Label(rect, buf, style);
    if (canshow) {
        GUI::Label(rect, buf, style);
        canshow = false;
    }
}
