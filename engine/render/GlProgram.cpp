/*
 * Compiles and links shader pairs and sets their uniforms by name. Build makes the program, Use
 * makes it current, and the Set overloads find locations through the cache in Loc. A GL context
 * must be current for all of it, the destructor included. The glUniform calls write to the program
 * in use, so call Use before Set.
 */
#include "engine/render/GlProgram.h"

#include "engine/core/Log.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine::detail {

namespace {

// Returns 0 on failure, after logging the driver's message and deleting the shader.
unsigned Compile(const std::string& name, GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed character, so the log reads as an empty string when the driver
        // reports no length.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Debug::Log("Render: shader '" + name + (type == GL_VERTEX_SHADER ? "' (vertex)" : "' (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool gles,
                      const std::string& defines) {
    // GLSL wants the version line before everything else, so the defines and the body follow it.
    const std::string prefix = (gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                                     : "#version 330 core\n") +
                               defines;
    unsigned vs = Compile(name, GL_VERTEX_SHADER, prefix + vertexBody);
    unsigned fs = Compile(name, GL_FRAGMENT_SHADER, prefix + fragmentBody);
    // Both stages are compiled before this test, so errors in both are logged in one go.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
        Debug::Log("Render: shader '" + name + "' does not link: " + log);
        glDeleteProgram(p);
        return false;
    }
    // The old program is replaced only after a successful link, so a failed rebuild leaves it
    // usable. Cached locations belong to the old program and must go with it.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    locations_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

// Also caches -1 for a name the program lacks; GL silently ignores uniform writes to that
// location.
int GlProgram::Loc(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

void GlProgram::Set(const char* u, float v) { glUniform1f(Loc(u), v); }
void GlProgram::Set(const char* u, int v) { glUniform1i(Loc(u), v); }
void GlProgram::Set(const char* u, Vec2 v) { glUniform2f(Loc(u), v.x, v.y); }
void GlProgram::Set(const char* u, Vec3 v) { glUniform3f(Loc(u), v.x, v.y, v.z); }
void GlProgram::Set(const char* u, Vec4 v) { glUniform4f(Loc(u), v.x, v.y, v.z, v.w); }
void GlProgram::Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m)); }
void GlProgram::Set(const char* u, const Mat3& m) { glUniformMatrix3fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace engine::detail
