// SDL is loaded by the first call that needs it; asking what is set up, or taking down what
// never was, does not load it.
#include "engine/sdl/SdlLibrary.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

TEST(SdlLibrary, LoadsOnTheFirstCallThatNeedsIt) {
    if (engine::sdl::Loaded()) GTEST_SKIP() << "an earlier test in this process loaded SDL; run this one alone";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_STREQ(SDL_GetError(), "");
    SDL_free(nullptr);
    EXPECT_FALSE(engine::sdl::Loaded());

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    EXPECT_TRUE(engine::sdl::Loaded());
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    EXPECT_GT(SDL_GetPerformanceFrequency(), 1u);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
}

}  // namespace
