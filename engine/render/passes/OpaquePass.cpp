// The lit opaque scene, batch by batch: what receives no shadow first, with the cheaper program.
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Camera.h"
#include "engine/render/Light.h"


namespace engine {

void RenderSystem::Impl::OpaquePass(const RenderSettings& s) {
    Camera* cam = view.cam;
    Light* light = view.light;
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // counter-clockwise in our right-handed winding shows clockwise on screen
    const Vec3 toSun = -glm::normalize(lightDir);
    Color sunColor = light ? light->color : Color::Hex(0xFFF3E3);
    float intensity = light ? light->intensity : 1.0f;
    Color top = cam->skyGradient ? cam->skyTop : cam->backgroundColor;
    Color horizon = cam->skyGradient ? cam->skyHorizon : cam->backgroundColor;
    // A frame drawn smaller because frames run late has no time for the wide shadow filter.
    shadowedLit = view.width < view.windowWidth ? &litQuick : &lit;
    for (GlProgram* p : {&litUnshadowed, &lit, &litQuick, &litVertexShadow}) {
        p->Use();
        SetCommonUniforms(*p, s, *cam);
        p->Set("u_viewProj", viewProj);
        SetLightUniforms(*p, toSun, sunColor, intensity, top, horizon, light ? light->ambientIntensity : 1.0f,
                         light ? light->shadowStrength : 0.55f, s.exposure);
    }
    for (GlProgram* p : {&lit, &litQuick, &litVertexShadow}) {
        p->Use();
        p->Set("u_lightViewProj", lightViewProj);
        p->Set("u_shadowSoftness", light ? light->shadowSoftness : 1.5f);
        p->Set("u_shadowTexel", shadowSize ? 1.0f / float(shadowSize) : 0.0f);
        p->Set("u_normalOffset", shadowTexelWorld * 1.0f);
        p->Set("u_shadowTexelWorld", shadowTexelWorld);
        p->Set("u_shadowRange", shadowRange);
        p->Set("u_shadowMap", 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowsThisFrame ? shadowTex : 0);
    // The batches that receive no shadow come first (see GatherMeshes).
    GlProgram* program = nullptr;
    int cull = -1;
    for (const Batch& b : batches) {
        GlProgram* wanted = !b.receiveShadows ? &litUnshadowed : b.vertexShadows ? &litVertexShadow
                             : b.quickShadows ? &litQuick
                                              : shadowedLit;
        if (wanted != program) {
            program = wanted;
            program->Use();
        }
        if (int(!b.doubleSided) != cull) {
            cull = int(!b.doubleSided);
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        SetBatchUniforms(*program, b.mesh, b.doubleSided);
        DrawBatch(b, false);
        current.batches++;
    }
}

}  // namespace engine
