#include "game/behaviours/texts/TextFPSCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cstdio>

using namespace engine;

void TextFPSCounter::Start() {
    // A counter wired to a text elsewhere keeps its own show flag; one that finds its text on
    // its own object is there to be seen.
    if (!text) {
        text = Ref<Text>(gameObject()->GetComponent<Text>());
        show = true;
    }
}

void TextFPSCounter::Update() {
    framesCount += 1;
    framesTime += Time::unscaledDeltaTime();
    if (framesTime <= updateInterval) return;
    if (text) {
        if (show) {
            const float fps = float(framesCount) / framesTime;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f FPS", double(fps));
            text->text = buf;
            if (fps > 55.0f) text->color = Color(0, 1, 0, 1);
            else if (fps > 30.0f) text->color = Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);
            else text->color = Color(1, 0, 0, 1);
        } else {
            text->text = "";
        }
    }
    framesCount = 0;
    framesTime = 0.0f;
}
