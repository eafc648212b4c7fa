// The kinds of player the bot can play as. The expert is the bot at its best; the sensible
// and naive players are people of two kinds, who play through the same taps and FIRE presses
// with a person's reaction time, so that how often each of them wins a level measures how
// hard it is.
#pragma once

#include <optional>
#include <string>

namespace game::bot {

enum class PlayerModel {
    // Plans round every obstacle, times the sweeping walls, kicks every guard in the way,
    // fights the gunmen and the boss from in front, steps out of the shots that come and lets
    // a stray shot still in flight pass.
    Expert,
    // Walks one of three lanes (left, middle, right), whichever looks clear a few metres
    // ahead; taps the guards ahead, holds FIRE in front of a gunman or the boss and steps
    // aside from a shot he sees coming; waits in front of a shut gate or a sweeping wall.
    // Reacts some 0.35 s after he sees a thing.
    Sensible,
    // Taps the track some 4 m ahead, once a second, and nothing else.
    Naive,
};

const char* ToString(PlayerModel model);
// "expert", "sensible" or "naive"; nothing for any other text.
std::optional<PlayerModel> ParsePlayerModel(const std::string& text);

}  // namespace game::bot
