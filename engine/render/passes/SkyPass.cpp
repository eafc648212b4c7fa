// The sky, behind everything drawn so far: a full-screen triangle at the far plane, so only the
// pixels the scene left uncovered pay for it.
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

void RenderSystem::Impl::SkyPass() {
    Camera* cam = view.cam;
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    sky.Use();
    sky.Set("u_camRotation", Mat3(glm::mat4_cast(cam->transform()->rotation())));
    {
        float tanHalf = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        sky.Set("u_tanHalf", Vec2(tanHalf * cam->aspect(), tanHalf));
    }
    {
        Color top = cam->skyGradient ? cam->skyTop : cam->backgroundColor;
        Color hor = cam->skyGradient ? cam->skyHorizon : cam->backgroundColor;
        sky.Set("u_top", Vec3(top.r, top.g, top.b));
        sky.Set("u_horizon", Vec3(hor.r, hor.g, hor.b));
    }
    sky.Set("u_gradient", cam->skyGradient ? 1.0f : 0.0f);
    sky.Set("u_toSun", -glm::normalize(lightDir));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    current.drawCalls++;
}

}  // namespace engine
