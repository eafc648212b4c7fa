// Frame cost of the renderer on a level-sized scene: 1,000 objects (five meshes, ten shared
// materials, as a level's props are) drawn offscreen at 720x1280, next to a bare instanced
// draw of the same triangles with a minimal shader in the same run. Each iteration is one
// finished frame (the GPU - llvmpipe headless - is waited for). Medians over repetitions.
//
//   env -u DISPLAY SDL_VIDEODRIVER=offscreen ./bench_render --benchmark_repetitions=5
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kObjects = 1000;

bool OpenWindow() {
    static bool tried = false, ok = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Debug::SetEcho(false);
        ok = Window::Open({.width = 720, .height = 1280, .title = "render bench", .hidden = true, .vsync = false});
    }
    return ok;
}

std::vector<MeshRef> Meshes() {
    return {Mesh::Box(), Mesh::Sphere(), Mesh::Cylinder(), Mesh::Capsule(), Mesh::Disc()};
}

void PlaceCamera(GameObject* cam) {
    cam->transform()->SetPosition({0, 14, -8});
    cam->transform()->LookAt(Vec3(0, 0, 26));
}

// Where the objects stand: a field in front of the camera, every object inside the view, so
// the engine (which culls) and the bare draw submit the same triangles.
const std::vector<Mat4>& Placements() {
    static std::vector<Mat4> out = [] {
        std::vector<Mat4> list;
        World world;
        GameObject* camObj = GameObject::Create("probe");
        Camera* cam = camObj->AddComponent<Camera>();
        PlaceCamera(camObj);
        for (int row = 0; list.size() < size_t(kObjects) && row < 400; ++row) {
            for (int col = -40; col <= 40 && list.size() < size_t(kObjects); ++col) {
                Vec3 p(float(col) * 1.3f, 0.5f, 4.0f + float(row) * 1.3f);
                Vec3 v = cam->WorldToViewportPoint(p);
                if (v.z <= 0 || v.x < 0.04f || v.x > 0.96f || v.y < 0.04f || v.y > 0.96f) continue;
                int i = int(list.size());
                list.push_back(glm::translate(Mat4(1.0f), p) * glm::mat4_cast(FromEuler(0, float(i * 37 % 360), 0)) *
                               glm::scale(Mat4(1.0f), Vec3(0.8f)));
            }
        }
        return list;
    }();
    return out;
}

struct Scene {
    World world;
    RenderSystem render;
    Scene(bool shadows) {
        world.AddSystem(&render);
        render.settings.shadows = shadows;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        PlaceCamera(cam);
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(FromEuler(50, -30, 0));
        sun->AddComponent<Light>();
        std::vector<MaterialRef> mats;
        (void)Placements();  // built before this scene's world is current
        for (int m = 0; m < 10; ++m) mats.push_back(Material::Create("m", Color(0.3f + 0.07f * m, 0.8f - 0.05f * m, 0.6f)));
        auto meshes = Meshes();
        for (int i = 0; i < kObjects; ++i) {
            auto* r = GameObject::Create("prop")->AddComponent<MeshRenderer>(meshes[size_t(i) % meshes.size()],
                                                                             mats[size_t(i / 5) % mats.size()]);
            Mat4 m = Placements()[size_t(i)];
            r->transform()->SetPosition(Vec3(m[3]));
            r->transform()->SetRotation(FromEuler(0, float(i * 37 % 360), 0));
            r->transform()->SetLocalScale(Vec3(0.8f));
        }
    }
    ~Scene() { world.RemoveSystem(&render); }
};

void RunEngine(benchmark::State& state, bool shadows) {
    if (!OpenWindow()) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    Scene scene(shadows);
    scene.world.Advance(3);  // uploads, first-use shader compiles
    for (auto _ : state) {
        scene.world.Advance(1);
        glFinish();
    }
    const FrameStats& s = scene.render.stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["sceneDrawCalls"] = s.sceneDrawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["objects"] = s.objectsDrawn;
    state.counters["cpuMs"] = s.cpuMilliseconds;
}

void BM_EngineFrame_1000Objects(benchmark::State& state) { RunEngine(state, true); }
void BM_EngineFrame_1000Objects_NoShadows(benchmark::State& state) { RunEngine(state, false); }

// The floor: the same meshes and transforms, one instanced call per mesh, a one-line Lambert
// shader, a clear instead of the sky, no shadows, no batching work.
const char* kBareVs = R"(#version 330 core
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
const char* kBareFs = R"(#version 330 core
in vec3 v_n;
out vec4 o;
void main() { o = vec4(vec3(0.3 + 0.7 * max(dot(normalize(v_n), vec3(0.4, 0.8, -0.4)), 0.0)), 1.0); })";

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

void BM_BareInstancedDraw_SameTriangles(benchmark::State& state) {
    if (!OpenWindow()) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, Compile(GL_VERTEX_SHADER, kBareVs));
    glAttachShader(prog, Compile(GL_FRAGMENT_SHADER, kBareFs));
    glLinkProgram(prog);

    World world;  // for the camera's matrices
    GameObject* camObj = GameObject::Create("Main Camera");
    Camera* cam = camObj->AddComponent<Camera>();
    PlaceCamera(camObj);
    Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();

    struct Gpu {
        GLuint vao, vbo, ibo, inst;
        GLsizei indices, count;
    };
    std::vector<Gpu> gpus;
    auto meshes = Meshes();
    int64_t triangles = 0;
    for (size_t k = 0; k < meshes.size(); ++k) {
        const Mesh& mesh = *meshes[k];
        std::vector<float> v;
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            v.insert(v.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, mesh.normals[i].x,
                               mesh.normals[i].y, mesh.normals[i].z});
        }
        std::vector<Mat4> inst;
        for (int i = int(k); i < kObjects; i += int(meshes.size())) inst.push_back(Placements()[size_t(i)]);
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4), mesh.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &g.inst);
        glBindBuffer(GL_ARRAY_BUFFER, g.inst);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(Mat4)), inst.data(), GL_STATIC_DRAW);
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(3 + a);
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), (void*)(size_t(a) * 16));
            glVertexAttribDivisor(3 + a, 1);
        }
        g.indices = GLsizei(mesh.indices.size());
        g.count = GLsizei(inst.size());
        triangles += int64_t(g.indices / 3) * g.count;
        gpus.push_back(g);
    }
    glBindVertexArray(0);

    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Window::drawableWidth(), Window::drawableHeight());
        glClearColor(0.6f, 0.8f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glUseProgram(prog);
        glUniformMatrix4fv(glGetUniformLocation(prog, "u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
        for (const Gpu& g : gpus) {
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, g.indices, GL_UNSIGNED_INT, nullptr, g.count);
        }
        Window::SwapBuffers();
        glFinish();
    };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();
    state.counters["drawCalls"] = double(gpus.size());
    state.counters["triangles"] = double(triangles);

    for (const Gpu& g : gpus) {
        glDeleteVertexArrays(1, &g.vao);
        GLuint b[] = {g.vbo, g.ibo, g.inst};
        glDeleteBuffers(3, b);
    }
    glDeleteProgram(prog);
}

}  // namespace

BENCHMARK(BM_EngineFrame_1000Objects)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame_1000Objects_NoShadows)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareInstancedDraw_SameTriangles)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
