// What the frame draws: the renderers in view, with the mesh fine enough for their size on
// screen, and the shadow casters, grouped into instanced batches.
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

bool RenderSystem::Impl::Receives(const DrawItem& it) const { return shadowsThisFrame && it.renderer->receiveShadows; }

void RenderSystem::Impl::GatherMeshes() {
    const Frustum& frustum = view.frustum;
    const Frustum& lightFrustum = view.lightFrustum;
    const Mat4& proj = view.proj;
    const Vec3 camForward = view.forward;
    // Meshes are picked by the size on the window, however large the scene's target: what a
    // player sees of an outline does not change with the resolution it is drawn at.
    const int h = view.windowHeight;
    items.clear();
    shadowItems.clear();
    movingShadowItems.clear();
    joiningInView.clear();
    joiningOutOfView.clear();
    transparentItems.clear();
    size_t keptStatic = 0;    // casters of the static layer still there and unmoved
    // How far a shadow reaches from its caster: through the sun's whole box.
    const Vec3 shadowReach = lightDir * shadowRange;
    // Pixels per metre of radius at clip w = 1, for choosing how fine a mesh to draw.
    const float pixelScale = proj[1][1] * 0.5f * float(h);
    for (MeshRenderer* r : MeshRenderer::active()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : defaultMaterial.get();
        Bounds b = r->worldBounds();
        Vec3 c = b.center;
        float radius = glm::length(b.size()) * 0.5f;
        bool seen = frustum.Sphere(c, radius);
        if (seen) {
            const float w = (viewProj * Vec4(c, 1.0f)).w;
            const float pixels = w > 1e-3f ? radius * pixelScale / w : 1e9f;
            const MeshRef& drawn = Mesh::ForPixels(r->mesh, pixels);
            DrawItem it{r, &drawn, m, glm::dot(c - cameraPos, camForward), pixels < render::kQuickShadowPixels};
            it.vertexShadows = shadowsThisFrame && r->receiveShadows &&
                               (it.small || pixels * Upload(drawn)->edgeShare < render::kVertexShadowEdgePixels);
            if (m->blend == BlendMode::Opaque) items.push_back(it);
            else transparentItems.push_back(it);
        }
        if (shadowsThisFrame && r->castShadows && m->blend == BlendMode::Opaque && lightFrustum.Sphere(c, radius)) {
            const MeshRef& caster = r->mesh->shadowMesh ? r->mesh->shadowMesh : r->mesh;
            const Mat4& world = r->transform()->localToWorldMatrix();
            auto [track, fresh] = casterTracks.try_emplace(r);
            CasterTrack& t = track->second;
            if (fresh || t.meshUid != caster->uid() || t.meshVersion != caster->version() ||
                std::memcmp(&t.m[0][0], &world[0][0], sizeof(Mat4)) != 0) {
                t.restFrames = fresh ? kStillFrames : kRestFrames;
                t.m = world;
                t.meshUid = caster->uid();
                t.meshVersion = caster->version();
                t.movedFrame = frame;
            }
            t.seenFrame = frame;
            const DrawItem it{r, &caster, m, 0.0f};
            const bool still = frame - t.movedFrame >= t.restFrames;
            // A caster drawn each frame is drawn only where its shadow can fall on what the
            // camera sees; the static layer keeps every caster in the sun's window, so that
            // turning the camera costs nothing.
            const bool reachesView = frustum.SweptSphere(c, radius, shadowReach);
            if (still && t.inStatic) {
                shadowItems.push_back(it);
                keptStatic++;
            } else if (still) {
                (reachesView ? joiningInView : joiningOutOfView).push_back(it);
            } else if (reachesView) {
                movingShadowItems.push_back(it);
            }
        }
    }
    // By program, pipeline state and mesh, then near to far, so what is hidden costs only its
    // depth test.
    std::sort(items.begin(), items.end(), [this](const DrawItem& a, const DrawItem& b) {
        if (Receives(a) != Receives(b)) return Receives(a) < Receives(b);
        if (a.material->doubleSided != b.material->doubleSided) return a.material->doubleSided < b.material->doubleSided;
        if (a.small != b.small) return a.small < b.small;
        if (a.vertexShadows != b.vertexShadows) return a.vertexShadows < b.vertexShadows;
        if ((*a.mesh)->uid() != (*b.mesh)->uid()) return (*a.mesh)->uid() < (*b.mesh)->uid();
        return a.depth < b.depth;
    });
    const auto byMesh = [](const DrawItem& a, const DrawItem& b) { return (*a.mesh)->uid() < (*b.mesh)->uid(); };
    // The static layer is drawn again when the sun's window moved, when one of its casters
    // moved or went (fewer of them are left as they were), or to take in the casters come to
    // rest (see kJoinersForRedraw).
    const bool windowMoved = std::memcmp(&lightViewProj[0][0], &staticLightViewProj[0][0], sizeof(Mat4)) != 0;
    const bool redrawStatic = view.redrawStatic =
        shadowsThisFrame && (!staticValid || windowMoved || keptStatic != staticCount ||
                             (!joiningInView.empty() && movingShadowItems.empty()) ||
                             joiningInView.size() + joiningOutOfView.size() >= kJoinersForRedraw);
    if (redrawStatic) {
        shadowItems.insert(shadowItems.end(), joiningInView.begin(), joiningInView.end());
        shadowItems.insert(shadowItems.end(), joiningOutOfView.begin(), joiningOutOfView.end());
        for (auto& [renderer, track] : casterTracks) track.inStatic = false;
        for (const DrawItem& it : shadowItems) casterTracks[it.renderer].inStatic = true;
        staticCount = shadowItems.size();
    } else {
        shadowItems.clear();  // the static layer already holds them
        movingShadowItems.insert(movingShadowItems.end(), joiningInView.begin(), joiningInView.end());
    }
    std::sort(shadowItems.begin(), shadowItems.end(), byMesh);
    std::sort(movingShadowItems.begin(), movingShadowItems.end(), byMesh);
    std::sort(transparentItems.begin(), transparentItems.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// The instance array of the frame: the lit batches, the shadow casters' batches, then the
// transparent items one by one.
void RenderSystem::Impl::BuildBatches() {
    instances.clear();
    batches.clear();
    shadowBatches.clear();
    for (const DrawItem& it : items) {
        const Mesh* mesh = it.mesh->get();
        const bool receive = Receives(it), doubleSided = it.material->doubleSided;
        const bool quick = receive && it.small, perVertex = receive && it.vertexShadows;
        if (batches.empty() || batches.back().mesh != mesh || batches.back().doubleSided != doubleSided ||
            batches.back().receiveShadows != receive || batches.back().quickShadows != quick ||
            batches.back().vertexShadows != perVertex) {
            Upload(*it.mesh);
            batches.push_back({mesh, doubleSided, receive, uint32_t(instances.size()), 0, quick, perVertex});
        }
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
        batches.back().count++;
        current.objectsDrawn++;
    }
    movingShadowBatches.clear();
    for (auto [list, out] : {std::pair{&shadowItems, &shadowBatches}, {&movingShadowItems, &movingShadowBatches}}) {
        for (const DrawItem& it : *list) {
            const MeshRef& caster = it.renderer->mesh->shadowMesh ? it.renderer->mesh->shadowMesh : it.renderer->mesh;
            if (out->empty() || out->back().mesh != caster.get()) {
                Upload(caster);
                out->push_back({caster.get(), false, true, uint32_t(instances.size()), 0});
            }
            PutInstance(instances, it.renderer->transform()->localToWorldMatrix());
            out->back().count++;
        }
    }
    view.transparentFirst = uint32_t(instances.size());
    for (const DrawItem& it : transparentItems) {
        Upload(*it.mesh);
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
        current.objectsDrawn++;
    }
}

}  // namespace engine
