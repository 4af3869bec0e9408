// A shader program's source as the driver is given it: the dialect's first
// lines, then the program's extensions and defines, then its body. Every
// shader body of the game is written without a version line or default
// precisions, so that one body serves desktop OpenGL 3.3 and, with another
// dialect, OpenGL ES 3.0 / WebGL 2.
#pragma once

#include <string>
#include <string_view>

namespace eng::sdl {

struct GlslDialect {
    const char* version;    // the first line, newline included
    // Default precisions, after the extensions (GLSL wants every #extension
    // before the first statement); desktop GLSL needs none. An ES dialect
    // puts "precision highp float;" and the like here.
    const char* precision;
};

inline constexpr GlslDialect kDesktopGlsl{"#version 330 core\n", ""};

// `extensions` and `defines`: whole lines, each ending in a newline.
inline std::string glslSource(std::string_view body, std::string_view extensions = {}, std::string_view defines = {},
                              const GlslDialect& dialect = kDesktopGlsl) {
    std::string source(dialect.version);
    source.append(extensions).append(dialect.precision).append(defines).append(body);
    return source;
}

}  // namespace eng::sdl
