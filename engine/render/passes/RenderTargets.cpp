// The render system's targets: the multisampled one, the lower-resolution one a late frame is
// drawn into, and the two layers of the sun's shadow map.
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// Brings the multisampled target and the shadow maps in line with the settings, touching each only
// when its size or sample count changes. Switching shadows off leaves existing maps in place.
// After a rebuild, framebuffer 0 is bound, so the caller has to bind its own target.
void RenderSystem::Impl::EnsureTargets(const RenderSettings& s, int w, int h, bool scaled) {
    bool capturing = captureRequested || !screenshotPaths.empty();
    int samples = std::min(s.msaaSamples, maxSamples);
    // A pending capture or screenshot keeps its multisampling even on a software renderer.
    if (software && !s.msaaOnSoftwareRenderer && !capturing) samples = 0;
    // A frame late enough to be drawn smaller has no time for multisampling either.
    if (scaled) samples = 0;
    // One sample smooths nothing, so 1 and 0 count as the same and switching between them rebuilds
    // nothing. `msaaFbo` then stays 0.
    if (samples <= 1) samples = 0;
    if (w != fbWidth || h != fbHeight || samples != fbSamples) {
        if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
        if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
        if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
        msaaFbo = msaaColor = msaaDepth = 0;
        fbWidth = w;
        fbHeight = h;
        fbSamples = samples;
        if (samples > 0) {
            glGenFramebuffers(1, &msaaFbo);
            glGenRenderbuffers(1, &msaaColor);
            glGenRenderbuffers(1, &msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Debug::Log("Render: multisampled target incomplete; drawing without anti-aliasing");
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glDeleteFramebuffers(1, &msaaFbo);
                glDeleteRenderbuffers(1, &msaaColor);
                glDeleteRenderbuffers(1, &msaaDepth);
                msaaFbo = msaaColor = msaaDepth = 0;
                // Later calls are capped to 0 samples, which matches `fbSamples`, so the failed
                // target is not tried and logged again every frame.
                maxSamples = 0;
                fbSamples = 0;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    // A setting of 100 gives a map of 256, and the raised value is what gets compared, so a small
    // setting does not rebuild each time.
    const int size = std::max(256, s.shadowMapSize);
    if (s.shadows && size != shadowSize) {
        shadowSize = size;
        // New storage loses the static layer's depth, so it must be drawn again before
        // CopyShadowTiles reads from it.
        staticValid = false;
        // Both layers get the same size and depth format: CopyShadowTiles blits depth from one to
        // the other, and GL requires matching formats for that.
        for (auto [fbo, tex] : {std::pair<GLuint*, GLuint*>{&shadowFbo, &shadowTex}, {&staticFbo, &staticTex}}) {
            // Names are made once; on a resize glTexImage2D gives the same texture new storage.
            if (!*tex) glGenTextures(1, tex);
            if (!*fbo) glGenFramebuffers(1, fbo);
            glBindTexture(GL_TEXTURE_2D, *tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Sampling returns the result of comparing a reference depth with the stored one, not
            // the depth itself.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *tex, 0);
            // With only depth attached there is no colour buffer to draw to or read from, and some
            // GL versions call the framebuffer incomplete unless both are set to none.
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Returns true once a target of exactly w x h is ready, at once if the present one fits. On false
// nothing is left allocated, and the next call tries again.
bool RenderSystem::Impl::EnsureScaledTarget(int w, int h) {
    if (scaledFbo && w == scaledWidth && h == scaledHeight) return true;
    ReleaseScaledTarget();
    glGenFramebuffers(1, &scaledFbo);
    glGenTextures(1, &scaledColor);
    glGenRenderbuffers(1, &scaledDepth);
    // A texture, so the upscale can sample it filtered (ResolveToWindow).
    glBindTexture(GL_TEXTURE_2D, scaledColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 has storage, so sampling is kept to it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaledColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Debug::Log("Render: the lower-resolution target is incomplete; drawing at full resolution");
        ReleaseScaledTarget();
        return false;
    }
    // Recorded only after the completeness check, so the early return above can match only a
    // usable target.
    scaledWidth = w;
    scaledHeight = h;
    return true;
}

// Clearing the names lets this run repeatedly or on a half-built target, and makes
// EnsureScaledTarget build anew.
void RenderSystem::Impl::ReleaseScaledTarget() {
    if (scaledFbo) glDeleteFramebuffers(1, &scaledFbo);
    if (scaledColor) glDeleteTextures(1, &scaledColor);
    if (scaledDepth) glDeleteRenderbuffers(1, &scaledDepth);
    scaledFbo = scaledColor = scaledDepth = 0;
    scaledWidth = scaledHeight = 0;
}

}  // namespace engine
