// Internal: a linked GLSL program with cached uniform locations. Sources are written once
// for GLSL 330 core and GLSL ES 300; the version line and precision are prefixed here.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <unordered_map>

namespace engine::detail {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (and a log line naming the program) on a compile or link error. `defines` (lines of
    // "#define NAME") go after the version line, for building variants of one source.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool gles,
               const std::string& defines = "");
    void Use() const;
    unsigned id() const { return program_; }

    int Loc(const char* uniform);
    void Set(const char* u, float v);
    void Set(const char* u, int v);
    void Set(const char* u, Vec2 v);
    void Set(const char* u, Vec3 v);
    void Set(const char* u, Vec4 v);
    void Set(const char* u, const Mat4& m);
    void Set(const char* u, const Mat3& m);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::detail
