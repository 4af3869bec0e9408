/*
 * Turns a vertex and a fragment source into one linked program. load() drops the old program,
 * compiles both stages, in the browser after rewriting them to GLSL ES, and links them; a failing
 * step puts its name and the driver's log into the error text and leaves the id 0. uniform() then
 * answers from a cache of locations that lives as long as that program.
 */
#include "platform/sdl/gl_program.h"

#include <string>
#include <vector>

namespace eng::sdl {

namespace {

#ifdef __EMSCRIPTEN__
// The shaders are written once, in GLSL 3.30: WebGL 2 reads them as GLSL ES
// 3.00, which wants its version line and default precisions. Directives
// that must follow the version line (#extension) stay where they were.
std::string inBrowserDialect(std::string_view source) {
    constexpr std::string_view kDesktopVersion = "#version 330 core";
    std::string text(source);
    if (!text.starts_with(kDesktopVersion)) return text;
    std::size_t afterDirectives = text.find('\n');
    // Steps over the run of lines that begin with # right after the version line: with one
    // #extension line there, the newline at index 17 gives way to the one ending that line, so the
    // precisions land below it.
    while (afterDirectives != std::string::npos && text.compare(afterDirectives + 1, 1, "#") == 0)
        afterDirectives = text.find('\n', afterDirectives + 1);
    const std::string precisions =
        "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    if (afterDirectives == std::string::npos) text += '\n' + precisions;
    else text.insert(afterDirectives + 1, precisions);
    return "#version 300 es" + text.substr(kDesktopVersion.size());
}
#endif

GLuint compile(GLenum kind, std::string_view desktopSource, std::string& error) {
    const GLuint shader = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    const std::string browserSource = inBrowserDialect(desktopSource);
    const std::string_view source = browserSource;
#else
    const std::string_view source = desktopSource;
#endif
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The explicit length lets the view be passed without a terminating zero.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint size = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    // One byte more than reported, so even a length of 0 leaves a terminated, empty text.
    std::vector<char> log(static_cast<std::size_t>(size) + 1, '\0');
    glGetShaderInfoLog(shader, size, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() = default;  // the GL context may be gone already: unload() is explicit

bool GlProgram::load(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
    // Comes first, so a failed compile leaves no earlier program or its locations behind.
    unload();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    GLint size = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &size);
    std::vector<char> log(static_cast<std::size_t>(size) + 1, '\0');
    glGetProgramInfoLog(id_, size, nullptr, log.data());
    error = std::string("link: ") + log.data();
    unload();
    return false;
}

void GlProgram::unload() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    uniforms_.clear();
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace eng::sdl
