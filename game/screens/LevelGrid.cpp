/*
 * Builds the buttons on the first enable that finds makeButtons set; later enables do nothing.
 */
#include "game/screens/LevelGrid.h"

void UiLevelGrid::OnEnable() {
    if (made_ || !makeButtons) return;
    made_ = true;
    makeButtons();
}
