// The floor a frame's cost is compared with: the same meshes and world matrices drawn with one
// instanced call per mesh, a one-line Lambert shader, a clear instead of the sky, no shadows,
// no UI and no batching work. Shared by the render benchmarks; needs a current GL context.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Window.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

namespace benchsupport {

// Uploads everything once in the constructor, after which a frame only sets state and issues the
// draws. The GL context must be current for construction, each frame and destruction.
class BareDraw {
public:
    struct Group {
        engine::MeshRef mesh;
        std::vector<engine::Mat4> instances;
    };

    // Copies meshes and matrices into GL buffers, so later changes to `groups` do not show.
    explicit BareDraw(const std::vector<Group>& groups) {
        program_ = glCreateProgram();
        glAttachShader(program_, Compile(GL_VERTEX_SHADER, kVs));
        glAttachShader(program_, Compile(GL_FRAGMENT_SHADER, kFs));
        glLinkProgram(program_);
        for (const Group& grp : groups) {
            // Groups without a mesh or without instances are dropped, and count neither as draw
            // calls nor as triangles.
            if (grp.instances.empty() || !grp.mesh) continue;
            const engine::Mesh& mesh = *grp.mesh;
            std::vector<float> v;
            for (size_t i = 0; i < mesh.positions.size(); ++i) {
                // Position and normal are interleaved as six floats, 24 bytes a vertex, with the
                // normal at byte 12. The mesh needs a normal for each position.
                v.insert(v.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, mesh.normals[i].x,
                                   mesh.normals[i].y, mesh.normals[i].z});
            }
            Gpu g{};
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            glGenBuffers(1, &g.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * 4), v.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (void*)12);
            glGenBuffers(1, &g.ibo);
            // The index buffer binding is stored in the vertex array, so it has to be made while
            // that array is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4), mesh.indices.data(),
                         GL_STATIC_DRAW);
            glGenBuffers(1, &g.inst);
            glBindBuffer(GL_ARRAY_BUFFER, g.inst);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grp.instances.size() * sizeof(engine::Mat4)), grp.instances.data(),
                         GL_STATIC_DRAW);
            // A mat4 attribute takes four vec4 slots, here locations 3 to 6 with the columns at
            // bytes 0, 16, 32 and 48. Divisor 1 moves on to the next matrix once per instance
            // instead of once per vertex.
            for (GLuint a = 0; a < 4; ++a) {
                glEnableVertexAttribArray(3 + a);
                glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(engine::Mat4), (void*)(size_t(a) * 16));
                glVertexAttribDivisor(3 + a, 1);
            }
            g.indices = GLsizei(mesh.indices.size());
            g.count = GLsizei(grp.instances.size());
            // Widened to 64 bits before multiplying, so large scenes do not overflow. A mesh of 36
            // indices drawn 100 times adds 1200.
            triangles_ += int64_t(g.indices / 3) * g.count;
            gpus_.push_back(g);
        }
        glBindVertexArray(0);
    }
    ~BareDraw() {
        for (const Gpu& g : gpus_) {
            glDeleteVertexArrays(1, &g.vao);
            GLuint b[] = {g.vbo, g.ibo, g.inst};
            glDeleteBuffers(3, b);
        }
        glDeleteProgram(program_);
    }
    BareDraw(const BareDraw&) = delete;
    BareDraw& operator=(const BareDraw&) = delete;

    // One finished frame (swapped and waited for).
    void Frame(const engine::Mat4& viewProj) const {
        // Sets the state it depends on each time, since other renderers may have changed it. The
        // scissor test and the depth mask also affect glClear, so both are set before it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, engine::Window::drawableWidth(), engine::Window::drawableHeight());
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.6f, 0.8f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Clockwise triangles count as front faces; with GL's default the culling would remove the
        // visible side.
        glFrontFace(GL_CW);
        glUseProgram(program_);
        glUniformMatrix4fv(glGetUniformLocation(program_, "u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
        for (const Gpu& g : gpus_) {
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, g.indices, GL_UNSIGNED_INT, nullptr, g.count);
        }
        glBindVertexArray(0);
        engine::Window::SwapBuffers();
        // Waits until the GPU is done, so a time measured around this call includes the drawing
        // and not just the queueing of commands.
        glFinish();
    }

    // One instanced call per group kept by the constructor.
    int drawCalls() const { return int(gpus_.size()); }
    int64_t triangles() const { return triangles_; }

private:
    struct Gpu {
        GLuint vao, vbo, ibo, inst;
        GLsizei indices, count;
    };
    static GLuint Compile(GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    }
    // The matrix is rebuilt from its four columns. The normal may come out scaled, and the
    // fragment shader normalizes it.
    static constexpr const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 m0;
layout(location = 4) in vec4 m1;
layout(location = 5) in vec4 m2;
layout(location = 6) in vec4 m3;
uniform mat4 u_viewProj;
out vec3 v_n;
void main() {
    mat4 m = mat4(m0, m1, m2, m3);
    v_n = mat3(m) * a_normal;
    gl_Position = u_viewProj * m * vec4(a_position, 1.0);
})";
    // Brightness runs from 0.3 for faces turned away from the light. A normal straight up gives
    // 0.3 + 0.7 * 0.8 = 0.86.
    static constexpr const char* kFs = R"(#version 330 core
in vec3 v_n;
out vec4 o;
void main() { o = vec4(vec3(0.3 + 0.7 * max(dot(normalize(v_n), vec3(0.4, 0.8, -0.4)), 0.0)), 1.0); })";

    GLuint program_ = 0;
    std::vector<Gpu> gpus_;
    int64_t triangles_ = 0;
};

}  // namespace benchsupport
