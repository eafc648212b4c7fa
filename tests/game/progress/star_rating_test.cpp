// Stars by how well a level was played: balls kept at the finish against the most the level
// offers, and whether the father was hurt on the way.
#include "game/progress/StarRating.h"

#include <gtest/gtest.h>

namespace {

using game::progress::Finish;
using game::progress::RateFinish;

struct StarCase {
    Finish finish;
    int stars;
    const char* reason;
};

TEST(StarRating, AFinishEarnsOneToThreeStarsWithItsReason) {
    const StarCase cases[] = {
        {{.ballsKept = 7, .mostBalls = 7, .hurt = false}, 3, "7 of 7 balls kept, not a scratch"},
        {{.ballsKept = 3, .mostBalls = 5, .hurt = false}, 3, "3 of 5 balls kept, not a scratch"},  // 60 %
        {{.ballsKept = 5, .mostBalls = 5, .hurt = true}, 2, "5 of 5 balls kept, hurt on the way"},
        {{.ballsKept = 2, .mostBalls = 5, .hurt = false}, 2, "2 of 5 balls kept, not a scratch"},  // 40 %
        {{.ballsKept = 3, .mostBalls = 10, .hurt = true}, 2, "3 of 10 balls kept, hurt on the way"},  // 30 %
        {{.ballsKept = 2, .mostBalls = 10, .hurt = false}, 1, "2 of 10 balls kept, not a scratch"},
        {{.ballsKept = 1, .mostBalls = 8, .hurt = true}, 1, "1 of 8 balls kept, hurt on the way"},
        // A level with no loose ball: the starting one kept is all there is.
        {{.ballsKept = 1, .mostBalls = 1, .hurt = false}, 3, "1 of 1 ball kept, not a scratch"},
        // Nonsense counts (more kept than offered, none offered) are held to what can be.
        {{.ballsKept = 9, .mostBalls = 4, .hurt = false}, 3, "4 of 4 balls kept, not a scratch"},
        {{.ballsKept = 0, .mostBalls = 0, .hurt = false}, 1, "0 of 1 ball kept, not a scratch"},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto r = RateFinish(c.finish);
        EXPECT_EQ(r.stars, c.stars);
        EXPECT_EQ(r.reason, c.reason);
    }
}

}  // namespace
