// Dresses a guard: of the outfit children below its object, only the selected one shows,
// plus the tie (child 4) when ties are on. The choice is shared by every guard.
#pragma once

#include "engine/core/Behaviour.h"

class SmallEnemyOutfitHandler : public engine::Behaviour {
public:
    static inline int selectedOutfit = 0;
    static inline int canshowTie = 0;

    static constexpr int kTieChild = 4;

    void Start() override;
};
