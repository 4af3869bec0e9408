// A linked OpenGL shader program with cached uniform locations.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/gl_api.h"

#include "platform/core/math.h"

namespace eng::sdl {

// Owns one program object; its owner unloads it while the GL context still exists.
class GlProgram {
public:
    GlProgram() = default;  // empty (id 0) until load
    ~GlProgram();           // frees nothing, as the context may be gone already: unload() first
    GlProgram(const GlProgram&) = delete;  // owns a GL program id: never copied
    GlProgram& operator=(const GlProgram&) = delete;  // nor assigned

    // Compiles and links; on failure returns false with the driver's message in error.
    bool load(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void unload();                                  // frees the program (needs the GL context)
    void use() const { glUseProgram(id_); }         // the program for the next draws and set() calls
    GLuint id() const { return id_; }               // 0 when not loaded
    GLint uniform(const char* name);                // -1 when the program has no such uniform

    // The set()s write to the program in use, so use() it first; GL ignores a name the program lacks.
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }  // an int or a sampler's texture unit
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }  // a float
    void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }  // a vec2
    void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }  // a vec3
    void set(const char* name, Vec4 v) { glUniform4f(uniform(name), v.x, v.y, v.z, v.w); }  // a vec4
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &m[0][0]); }  // a mat4, column-major as glm keeps it

private:
    GLuint id_ = 0;  // 0: not loaded
    std::unordered_map<std::string, GLint> uniforms_;  // locations by name, -1 too; dropped on unload
};

}  // namespace eng::sdl
