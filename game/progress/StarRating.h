// How well a completed level was played, in stars: the balls the father still had at the
// finish against the most the level offers (the one he starts on and every loose ball), and
// whether anything hurt him on the way.
//
//   3 stars: at least 60 % of the balls kept, and never hurt
//   2 stars: at least 30 % kept (or 60 % and hurt)
//   1 star:  a finish all the same
#pragma once

#include <string>

namespace game::progress {

struct Finish {
    int ballsKept = 0;   // under the father as he crossed the finish line
    int mostBalls = 0;   // the ball he starts on and every loose ball of the level
    bool hurt = false;   // a guard's range or a boss shot cost him some of his life
};

struct StarResult {
    int stars = 1;
    std::string reason;  // for the result card: "5 of 7 balls kept, not a scratch"
};

StarResult RateFinish(const Finish& f);

// The attempt being played: what RateFinish needs, gathered as it goes (the scene's set-up
// starts it afresh).
struct AttemptRecord {
    int mostBalls = 0;
    int ballsAtFinish = -1;  // -1 until the finish is crossed
    bool hurt = false;
};
inline AttemptRecord attempt;

}  // namespace game::progress
