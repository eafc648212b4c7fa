// What a NavMeshSurface bake produced: a status a caller can branch on and a message a person
// can act on.
#pragma once

#include <string>

namespace engine {

enum class NavMeshBakeStatus {
    Success,
    NoSources,        // no active NavMeshSource was found
    NothingWalkable,  // sources were found but no ground an agent fits on
    InvalidSettings,  // a surface setting is out of range
    TooLarge,         // the level is too big for the cell size
    Failed,           // the mesh library refused the data
};

struct NavMeshBakeResult {
    NavMeshBakeStatus status = NavMeshBakeStatus::Failed;
    std::string message;
    int sourceCount = 0;       // boxes fed to the bake
    int polygonCount = 0;
    int offMeshLinkCount = 0;  // links baked into the mesh
    int skippedLinkCount = 0;  // links dropped because an end is away from the mesh
    double milliseconds = 0.0;
    bool fromCache = false;    // the same level was baked before: its mesh was read back, checked

    bool ok() const { return status == NavMeshBakeStatus::Success; }
};

const char* ToString(NavMeshBakeStatus status);

}  // namespace engine
