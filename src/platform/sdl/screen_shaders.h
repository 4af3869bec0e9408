// The full-screen triangle that the renderer's post passes and the frame
// presenter draw pictures with. Like every shader body, without a version
// line: see glslSource (shader_source.h).
#pragma once

namespace eng::sdl {

// The full-screen triangle of the post passes, with texture coordinates.
inline constexpr const char* kScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A finished picture put into the viewport as it is. Drawn rather than
// blitted: a software rasteriser copies a blit on the calling thread, after
// waiting for everything queued for the target to be drawn.
inline constexpr const char* kCopyFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uPicture;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

// A frame drawn at a lower resolution, put together on the window in one
// pass: the scene scaled up, and over it the window-sized overlay, whose
// colours are already multiplied by its coverage (Dear ImGui's blending
// into a transparent target leaves them so).
inline constexpr const char* kComposeFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uOverlay;
void main() {
    vec4 over = texture(uOverlay, vUv);
    fragColor = vec4(over.rgb + texture(uScene, vUv).rgb * (1.0 - over.a), 1.0);
}
)";

}  // namespace eng::sdl
