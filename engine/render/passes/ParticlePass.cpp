// Particles: bits drawn as meshes join the instance array as their own batches, drawn after the
// opaque scene; sparks and stars are camera-facing billboards, drawn last.
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"


namespace engine {

// Has to run after BuildBatches, which clears the instance array that the mesh particles are
// appended to.
void RenderSystem::Impl::GatherParticles() {
    particleBatches.clear();
    billboards.clear();
    for (ParticleSystem* ps : ParticleSystem::active()) {
        if (ps->particles().empty()) continue;
        current.particles += ps->particleCount();
        // A Mesh look without a custom mesh fails this test and is drawn as billboards instead.
        bool asMesh = ps->look == ParticleLook::Cube || ps->look == ParticleLook::Sphere ||
                      (ps->look == ParticleLook::Mesh && ps->customMesh);
        if (asMesh) {
            MeshRef mesh = ps->look == ParticleLook::Cube     ? Mesh::Box()
                           : ps->look == ParticleLook::Sphere ? Mesh::Sphere()
                                                              : ps->customMesh;
            // Bits of confetti and debris are a few pixels across: the coarsest stand-in will do.
            if (!mesh->lods.empty() && mesh->lods.back().mesh) mesh = mesh->lods.back().mesh;
            Upload(mesh);
            // The batch starts at the current end of the instance array. Particles skipped for
            // their size add no instance, so first and count still describe an unbroken run.
            MeshParticles mp{mesh, ps->emissive, uint32_t(instances.size()), 0};
            const InstanceLook& particleLook = LookFor(ps->emissive ? *particleUnlit : *particleLit);
            for (const Particle& p : ps->particles()) {
                float size = ps->CurrentSize(p);
                if (size <= 1e-4f) continue;
                // Applied right to left: scale, spin, then move. The height is 0.6 of the width,
                // so a size of 0.1 gives a bit of 0.1 x 0.06 x 0.1 that tumbles visibly.
                Mat4 m = glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(AngleAxis(p.angle, p.rotationAxis)) *
                         glm::scale(Mat4(1.0f), Vec3(size, size * 0.6f, size));
                // A copy, so that one particle's tint does not carry over to the next.
                InstanceLook look = particleLook;
                look.albedo *= Linear4(p.color);
                look.albedo2 = look.albedo;
                PutInstance(instances, m, look);
                mp.count++;
            }
            // A system whose particles are all too small to draw leaves no empty batch.
            if (mp.count) particleBatches.push_back(mp);
        } else {
            float shape = ps->look == ParticleLook::Star ? 1.0f : 0.0f;
            for (const Particle& p : ps->particles()) {
                float size = ps->CurrentSize(p);
                if (size <= 1e-4f) continue;
                billboards.push_back({{p.position.x, p.position.y, p.position.z, size},
                                      {p.color.r, p.color.g, p.color.b, ps->CurrentAlpha(p)},
                                      {p.angle * Mathf::Deg2Rad, shape, 0.0f, 0.0f}});
            }
        }
    }
}

// Relies on OpaquePass having set the camera and light uniforms of litUnshadowed this frame; here
// only the batch's own are set.
void RenderSystem::Impl::MeshParticlePass() {
    glEnable(GL_CULL_FACE);
    litUnshadowed.Use();
    for (const MeshParticles& mp : particleBatches) {
        SetBatchUniforms(litUnshadowed, mp.mesh.get(), false);
        DrawBatch({mp.mesh.get(), false, false, mp.first, mp.count}, false);
    }
}

void RenderSystem::Impl::BillboardPass(const RenderSettings& s) {
    Camera* cam = view.cam;
    if (!billboards.empty()) {
        glDisable(GL_CULL_FACE);
        // Billboards are not sorted, so they leave the depth buffer alone; otherwise a near one
        // drawn early would cut out those behind it.
        glDepthMask(GL_FALSE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        billboard.Use();
        SetCommonUniforms(billboard, s, *cam);
        billboard.Set("u_viewProj", viewProj);
        billboard.Set("u_camRight", view.right);
        billboard.Set("u_camUp", view.up);
        glBindVertexArray(billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(billboards.size() * sizeof(BillboardInstance)), billboards.data(),
                     GL_STREAM_DRAW);
        // Six vertices an instance make two triangles, hence the doubled count below: 50
        // billboards add 100 triangles in one draw call.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(billboards.size()));
        current.drawCalls++;
        current.triangles += int64_t(billboards.size()) * 2;
    }
}

}  // namespace engine
