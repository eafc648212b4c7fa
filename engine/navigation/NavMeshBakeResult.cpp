/*
 * Turns a bake status into fixed text, which NavMeshSurface::Bake puts in its failure message; a
 * value outside the enum passes the switch and yields "Unknown".
 */
#include "engine/navigation/NavMeshBakeResult.h"

namespace engine {

const char* ToString(NavMeshBakeStatus status) {
    switch (status) {
        case NavMeshBakeStatus::Success: return "Success";
        case NavMeshBakeStatus::NoSources: return "NoSources";
        case NavMeshBakeStatus::NothingWalkable: return "NothingWalkable";
        case NavMeshBakeStatus::InvalidSettings: return "InvalidSettings";
        case NavMeshBakeStatus::TooLarge: return "TooLarge";
        case NavMeshBakeStatus::Failed: return "Failed";
    }
    return "Unknown";
}

}  // namespace engine
