/*
 * Turns a finish into one to three stars and a line of text giving the reason.
 */
#include "game/progress/StarRating.h"

#include <algorithm>

namespace game::progress {

StarResult RateFinish(const Finish& f) {
    // At least 1, so the division below cannot be by zero; kept is then held within 0 and this.
    const int most = std::max(1, f.mostBalls);
    const int kept = std::clamp(f.ballsKept, 0, most);
    // In whole percent, so 3 of 5 is exactly 60.
    const int share = kept * 100 / most;
    StarResult r;
    r.stars = share >= 60 && !f.hurt ? 3 : share >= 30 ? 2 : 1;
    r.reason = std::to_string(kept) + " of " + std::to_string(most) + (most == 1 ? " ball kept" : " balls kept");
    r.reason += f.hurt ? ", hurt on the way" : ", not a scratch";
    return r;
}

}  // namespace game::progress
