// The twin of PerfectCoin that some coin groups carry: it behaves the same in every way.
#pragma once

#include "game/progress/PerfectCoin.h"

class Perfect : public PerfectCoin {};
