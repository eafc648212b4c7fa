// The size of the screen in pixels (the window's drawable size, or the headless size).
#pragma once

namespace engine::Screen {
int width();
int height();
float dpi();
void SetSize(int widthPixels, int heightPixels);  // called by the window layer
}  // namespace engine::Screen
