/*
 * Holds the current size, 720 by 1280 until SetSize is called, with each side kept at 1 or more.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int g_width = 720;
int g_height = 1280;
}  // namespace
int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return 160.0f; }
void Screen::SetSize(int w, int h) {
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}
}  // namespace engine
