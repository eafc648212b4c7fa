/*
 * Turns the boxes and links of a level into a navigation mesh and decides which surface's mesh is
 * in use. Bake copies the settings, collects the sources, then builds the mesh or reads a kept one
 * back, and on success takes ownership of it. One file-wide pointer names the current surface, and
 * it changes together with the mesh handed to SetCurrentNavMesh when a surface is made current or
 * disabled. The surface owns its mesh, so Clear withdraws it from use before freeing it.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/navigation/internal/BakeCacheFile.h"
#include "engine/navigation/internal/BakedNavMesh.h"
#include "engine/navigation/internal/NavMeshBuilder.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
NavMeshSurface* g_currentSurface = nullptr;

// A level baked before from exactly these inputs is read back instead of baked again.
detail::NavBuildOutput BakeOrReadBack(const std::string& who, const detail::NavBuildSettings& settings,
                                      const std::vector<detail::NavBoxSource>& boxes,
                                      const std::vector<detail::NavLinkSource>& links, bool& fromCache) {
    fromCache = false;
    const std::string& folder = NavMeshBakeCache::Folder();
    if (folder.empty()) return detail::BuildNavMesh(settings, boxes, links);
    const std::string key = detail::BakeKey(settings, boxes, links);
    detail::NavBuildOutput built;
    std::string why;
    // On a hit the builder is not run at all. On a miss, whatever the load left in built is
    // overwritten by the fresh bake below.
    if (detail::LoadCachedBake(folder, key, built, why)) {
        fromCache = true;
        return built;
    }
    // A miss that gives no reason goes unlogged; only one with a reason is reported.
    if (!why.empty()) Debug::Log(who + "the kept bake " + detail::BakeCachePath(folder, key) + " " + why + "; baking again");
    built = detail::BuildNavMesh(settings, boxes, links);
    // Said once a run: a folder that cannot be written stays so.
    static bool toldCannotKeep = false;
    // The order of these tests matters: every successful bake is offered to the cache, even after
    // the message was given, and only the message is held back. A failed bake is not stored, and a
    // failed save still returns the usable mesh.
    if (built.status == NavMeshBakeStatus::Success && !detail::SaveCachedBake(folder, key, built, why) && !toldCannotKeep) {
        toldCannotKeep = true;
        Debug::Log(who + "the bake could not be kept for the next run (" + why + ")");
    }
    return built;
}

template <class T>
std::vector<T*> Collect(const NavMeshSurface& surface) {
    std::vector<T*> found = surface.collectObjects == NavMeshCollectObjects::All
                                ? World::Current().FindObjectsOfType<T>()
                                : surface.gameObject()->GetComponentsInChildren<T>();
    std::vector<T*> out;
    out.reserve(found.size());
    for (T* c : found) {
        // Drops components that are switched off themselves, whichever way they were found.
        if (c->enabled()) out.push_back(c);
    }
    return out;
}
}  // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
    if (g_currentSurface == this) g_currentSurface = nullptr;
}

NavMeshSurface* NavMeshSurface::current() { return g_currentSurface; }

void NavMeshSurface::MakeCurrent() {
    g_currentSurface = this;
    // With nothing baked this passes null, so the surface becomes current without a mesh.
    detail::SetCurrentNavMesh(mesh_.get());
}

void NavMeshSurface::OnEnable() {
    // Enabling never displaces a surface that is already current, unlike a successful bake on an
    // active one, which takes over.
    if (mesh_ && !g_currentSurface) MakeCurrent();
}

void NavMeshSurface::OnDisable() {
    // Disabling a surface that is not current leaves the one in use alone. No other surface is
    // promoted here; one must be enabled, baked or made current. A second call does nothing, so
    // OnDestroy and Clear can reuse it.
    if (g_currentSurface == this) {
        g_currentSurface = nullptr;
        detail::SetCurrentNavMesh(nullptr);
    }
}

void NavMeshSurface::OnDestroy() { OnDisable(); }

void NavMeshSurface::Clear() {
    OnDisable();
    mesh_.reset();
}

NavMeshBakeResult NavMeshSurface::Bake() {
    const auto started = std::chrono::steady_clock::now();
    StartupTrace::Mark("navigation mesh bake begins");
    const std::string who = "NavMeshSurface '" + gameObject()->name + "': ";

    detail::NavBuildSettings settings;
    settings.cellSize = cellSize;
    settings.cellHeight = cellHeight;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentMaxClimb;
    settings.agentMaxSlope = agentMaxSlope;
    settings.minRegionArea = minRegionArea;
    settings.mergeRegionArea = mergeRegionArea;
    settings.maxEdgeLength = maxEdgeLength;
    settings.detailSampleDistance = detailSampleDistance;

    std::vector<detail::NavBoxSource> boxes;
    for (NavMeshSource* s : Collect<NavMeshSource>(*this)) {
        detail::NavBoxSource b;
        // The placement is copied as it is now, so moving the object later has no effect on the
        // mesh until the next Bake.
        b.localToWorld = s->transform()->localToWorldMatrix();
        b.center = s->center;
        b.size = s->size;
        b.walkable = s->kind == NavMeshSourceKind::Walkable;
        boxes.push_back(b);
    }
    std::vector<detail::NavLinkSource> links;
    for (OffMeshLink* l : Collect<OffMeshLink>(*this)) {
        links.push_back(
            {l->startPosition(), l->endPosition(), l->biDirectional, l->cost, l->gameObject()->name, l->carried});
    }

    NavMeshBakeResult result;
    result.sourceCount = int(boxes.size());
    detail::NavBuildOutput built;
    // Only an empty list is caught here, before the cache or builder is reached; a list of
    // obstacles alone still goes to the builder.
    if (boxes.empty()) {
        built.status = NavMeshBakeStatus::NoSources;
        built.message = collectObjects == NavMeshCollectObjects::All
                            ? "no active NavMeshSource in the scene; add Walkable boxes for the ground"
                            : "no active NavMeshSource under this object; add Walkable boxes for the ground "
                              "under it, or set collectObjects to All";
    } else {
        built = BakeOrReadBack(who, settings, boxes, links, result.fromCache);
    }
    for (const std::string& w : built.warnings) Debug::Log(who + w);

    result.status = built.status;
    result.message = built.message;
    StartupTrace::Mark("navigation mesh baked");
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!result.ok()) {
        // A failure also discards the mesh of an earlier successful bake, so old ground is not
        // kept for a changed level.
        Clear();
        result.message = "bake " + std::string(ToString(result.status)) + ": " + result.message +
                         ". Agents on this surface will not move.";
        Debug::Log(who + result.message);
        lastBake_ = result;
        return result;
    }

    result.polygonCount = built.polygonCount;
    result.offMeshLinkCount = built.linkCount;
    // With 5 links collected and 3 in the mesh, 2 are reported as skipped. On failure these counts
    // stay 0, while sourceCount is already filled in.
    result.skippedLinkCount = int(links.size()) - built.linkCount;
    // This assignment frees the mesh held before, so on an active surface MakeCurrent has to
    // follow at once to hand over the new pointer.
    mesh_ = std::move(built.mesh);
    // An inactive surface keeps its bake and offers it when it is enabled.
    if (isActiveAndEnabled()) MakeCurrent();
    char line[160];
    std::snprintf(line, sizeof line, "%s %d polygons from %d boxes and %d off-mesh links in %.1f ms",
                  result.fromCache ? "read back the bake of" : "baked", result.polygonCount, result.sourceCount,
                  result.offMeshLinkCount, result.milliseconds);
    result.message = line;
    lastBake_ = result;
    return result;
}

}  // namespace engine
