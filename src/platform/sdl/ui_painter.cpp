/*
 * Draws the user interface's pieces into ImGui draw lists: tinted quads, partly filled quads and
 * aligned text. The icon textures live in OpenGL, so createTextures must run before anything is
 * drawn with them, and destroyTextures while the GL context is still current. texture turns a name
 * into one of these textures, which quad and filledQuad then draw. textBox gets its font file from
 * fontFor, which remembers each choice. transformSince moves vertices that are already in the
 * list, for example with a matrix from rotationAbout.
 */
#include "platform/sdl/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/sdl/gl_api.h"

#include "platform/render/font.h"
#include "platform/device/log.h"
#include "platform/render/resources.h"

namespace eng::sdl {

namespace {

constexpr int kIconSize = 128;
constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Uploads a square RGBA image with its smaller levels. The sizes are halved here, 128, 64, 32 and
// so on, and must match the levels mipLevels returns.
ImTextureID uploadTexture(std::vector<std::uint8_t> rgba, int size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int level = 0;
    for (const std::vector<std::uint8_t>& pixels : mipLevels(std::move(rgba), size)) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        ++level;
        size = std::max(1, size / 2);
    }
    // This filter needs the chain of levels down to 1 by 1; with a gap the texture is incomplete
    // and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL name itself is stored in the pointer-sized id, so nothing is allocated; deleteTexture
    // casts it back.
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id));
}

// Clears the handle as well, so a second destroyTextures does nothing.
void deleteTexture(ImTextureID& t) {
    if (!t) return;
    const auto id = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(t));
    glDeleteTextures(1, &id);
    t = nullptr;
}

// fmod keeps the sign of its argument, so negative angles need one more turn: -135 becomes 225.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

UiPainter::UiPainter(Resources& resources, Log& log) : resources_(resources), log_(log), fonts_(log) {
    fonts_.setDefault(kFallbackRegular);
}

bool UiPainter::createTextures() {
    for (int i = 0; i < kIconCount; ++i) {
        icons_[static_cast<std::size_t>(i)] = uploadTexture(drawIcon(static_cast<Icon>(i), kIconSize), kIconSize);
    }
    // 4 by 4 pixels of 4 channels, all opaque white, so that a quad drawn with it shows just its
    // tint.
    whiteTexture_ = uploadTexture(std::vector<std::uint8_t>(4 * 4 * 4, 255), 4);
    if (glGetError() != GL_NO_ERROR) {
        log_.error("icon textures could not be made; widgets draw as plain boxes");
        return false;
    }
    return true;
}

void UiPainter::destroyTextures() {
    for (ImTextureID& t : icons_) deleteTexture(t);
    deleteTexture(whiteTexture_);
}

// An empty name and "white" ask for the plain texture and give no warning, but known is false for
// them too, as it is for an unknown name.
ImTextureID UiPainter::texture(std::string_view name, bool* known) {
    const bool plain = name.empty() || name == "white";
    const auto icon = plain ? std::nullopt : iconNamed(name);
    if (known) *known = icon.has_value();
    // The insertion succeeds just the first time, so a widget drawn every frame with a wrong name
    // warns once.
    if (!plain && !icon && unknownIcons_.emplace(name).second)
        log_.warning("texture \"" + std::string(name) + "\" names no icon (heart, star, lock, gear, steering_wheel, circle, "
                     "ring, arrow, gear_shift, check, coin, rounded): drawn plain");
    if (!icon) return whiteTexture_;
    return icons_[static_cast<std::size_t>(*icon)];
}

ImU32 UiPainter::packColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// The rectangle's x and y are its top left corner on a y-down screen, and the texture's first row
// goes to the top.
void UiPainter::quad(ImDrawList& list, const Rect& r, ImTextureID tex, Color tint) const {
    list.AddImage(tex, ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ImVec2(0, 0), ImVec2(1, 1),
                  packColor(tint));
}

// Shows a share of the image by cropping it, not by squeezing it: positions and texture
// coordinates are cut together.
void UiPainter::filledQuad(ImDrawList& list, const Rect& r, ImTextureID tex, Color tint, FillMethod method,
                           int origin, bool clockwise, float amount) const {
    amount = std::clamp(amount, 0.0f, 1.0f);
    // Tested before the empty case, so FillMethod::None draws the whole quad even when amount is
    // 0.
    if (method == FillMethod::None || amount >= 1.0f) return quad(list, r, tex, tint);
    // A rectangle without width or height must stop here, because the texture coordinates below
    // divide by both.
    if (amount <= 0.0f || r.width <= 0 || r.height <= 0) return;
    const ImU32 col = packColor(tint);
    if (method == FillMethod::Horizontal) {
        const float w = r.width * amount;
        // Origin 1 fills from the right. With x 100, width 200 and amount 0.25, w is 50, x0 is 250
        // and u runs from 0.75 to 1.
        const float x0 = origin == 1 ? r.x + r.width - w : r.x;
        const float u0 = (x0 - r.x) / r.width, u1 = (x0 + w - r.x) / r.width;
        list.AddImage(tex, ImVec2(x0, r.y), ImVec2(x0 + w, r.y + r.height), ImVec2(u0, 0), ImVec2(u1, 1), col);
        return;
    }
    if (method == FillMethod::Vertical) {
        // Origin 0 is the bottom: on this y-down screen the filled part hangs from the bottom edge.
        const float h = r.height * amount;
        const float y0 = origin == 1 ? r.y : r.y + r.height - h;
        const float v0 = (y0 - r.y) / r.height, v1 = (y0 + h - r.y) / r.height;
        list.AddImage(tex, ImVec2(r.x, y0), ImVec2(r.x + r.width, y0 + h), ImVec2(0, v0), ImVec2(1, v1), col);
        return;
    }
    // Radial: a fan from the centre to the edge, swept by angle in the
    // rectangle's own unit square (as the phone engine does), so the filled
    // share of the area is the amount whatever the rectangle's shape. Between
    // the start, the corners and the end the edge is straight: those points are enough.
    const Vec2 c = r.center();
    const float startAngles[4] = {-90, 0, 90, 180};  // bottom, right, top, left; degrees, y up
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float sweep = 360.0f * amount;
    const float dir = clockwise ? -1.0f : 1.0f;
    // Degrees travelled from the start in the fill's own direction, not absolute angles.
    std::vector<float> progress{0.0f, sweep};
    for (float corner : {45.0f, 135.0f, -135.0f, -45.0f}) {
        // Half a clockwise fill from the top has start 90 and sweep 180. The corners at 45 and -45
        // lie 45 and 135 degrees along and are kept; those at 135 and -135 lie at 315 and 225 and
        // are not. That leaves 0, 45, 135, 180: three triangles.
        const float p = wrap360(dir * (corner - start));
        if (p > 0 && p < sweep) progress.push_back(p);
    }
    // The corners are found in a fixed order, but the fan needs them in the order they are passed.
    std::sort(progress.begin(), progress.end());
    auto edgePoint = [&](float p) {
        const float a = glm::radians(start + dir * p);
        const float dx = std::cos(a), dy = std::sin(a);
        // At 45 degrees both parts are about 0.707, so t is about 1.414 and the point lands on the
        // corner. The larger part is never below 0.707, so this cannot divide by zero.
        const float t = 1.0f / std::max(std::abs(dx), std::abs(dy));  // out to the unit square's edge
        return Vec2(c.x + dx * t * r.width * 0.5f, c.y - dy * t * r.height * 0.5f);  // y up to y down
    };
    auto uv = [&](Vec2 p) { return ImVec2((p.x - r.x) / r.width, (p.y - r.y) / r.height); };
    const int triangles = static_cast<int>(progress.size()) - 1;
    list.PushTextureID(tex);
    // The reserved counts must equal what the loop writes: each PrimVtx adds one vertex and one
    // index. The texture is pushed first so that the triangles join a draw command that uses it.
    list.PrimReserve(triangles * 3, triangles * 3);
    for (int i = 0; i < triangles; ++i) {
        const Vec2 a = edgePoint(progress[static_cast<std::size_t>(i)]);
        const Vec2 b = edgePoint(progress[static_cast<std::size_t>(i) + 1]);
        list.PrimVtx(ImVec2(c.x, c.y), uv(c), col);
        list.PrimVtx(ImVec2(a.x, a.y), uv(a), col);
        list.PrimVtx(ImVec2(b.x, b.y), uv(b), col);
    }
    list.PopTextureID();
}

// The file system is asked once for each pair of path and weight. Fallbacks are remembered too, so
// a font file that appears later is not picked up.
const UiPainter::FontChoice& UiPainter::fontFor(const std::string& resourcePath, bool wantBold) {
    const auto key = std::make_pair(resourcePath, wantBold);
    auto it = fontChoices_.find(key);
    if (it != fontChoices_.end()) return it->second;
    FontChoice choice;
    if (const Font* font = resources_.loadFont(resourcePath); font && std::filesystem::exists(font->file)) {
        choice.file = font->file.string();
        choice.bold = font->bold;
    } else {
        choice.file = wantBold ? kFallbackBold : kFallbackRegular;
        choice.bold = wantBold;
    }
    // "Name.ttf" leads to "Name-Bold.ttf" in the same folder. If that is missing, bold stays false
    // and textBox thickens the text itself.
    if (wantBold && !choice.bold) {
        // A regular face asked to be bold: its "-Bold" sibling, when there is one.
        std::filesystem::path p(choice.file);
        const auto sibling = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
        if (std::filesystem::exists(sibling)) {
            choice.file = sibling.string();
            choice.bold = true;
        }
    }
    return fontChoices_.emplace(key, choice).first->second;
}

// Text is not clipped: lines that do not fit run past the rectangle.
void UiPainter::textBox(ImDrawList& list, const Rect& r, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    const FontChoice& choice = fontFor(style.font, style.bold);
    const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : 14);
    ImFont* font = fonts_.get(choice.file, size);
    if (!font) return;
    // The word wrap call takes a scale relative to the font's own size, while the measuring and
    // drawing calls take the size in pixels.
    const float scale = size / font->FontSize;

    // Lines: paragraphs at '\n', then broken at the width when wrapping.
    struct Line {
        // Points into the caller's text, so lines are not copied.
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // Equality is allowed so that text ending in a newline still gets its last, empty line: "a\n"
    // makes two lines.
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        if (style.wordWrap && r.width > 0) {
            const char* s = p;
            do {
                const char* brk = font->CalcWordWrapPositionA(scale, s, nl, r.width);
                if (brk == s) brk = s + 1;  // a single glyph wider than the box
                // In an empty paragraph the step above goes past the end; this brings it back, and
                // the paragraph keeps one empty line.
                if (brk > nl) brk = nl;
                lines.push_back({s, brk});
                // Blanks at the break are skipped, so the next line does not start with a space.
                s = brk;
                while (s < nl && (*s == ' ' || *s == '\t')) ++s;
            } while (s < nl);
        } else {
            lines.push_back({p, nl});
        }
        if (nl == end) break;
        p = nl + 1;
    }

    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(lines.size());
    const int row = textAlignRow(style.alignment), column = textAlignColumn(style.alignment);
    // Three lines of size 20 in a box 100 high start 20 below its top when centred.
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - total) * 0.5f : r.y + r.height - total;
    const ImU32 col = packColor(style.color);
    const bool fauxBold = style.bold && !choice.bold;
    // Text without a real bold face is drawn twice, this many pixels apart: 1 at size 14, 2 at
    // size 48.
    const float boldShift = std::max(1.0f, std::round(size / 24.0f));
    for (const Line& line : lines) {
        // Trailing blanks do not count for alignment.
        const char* e = line.end;
        while (e > line.begin && (e[-1] == ' ' || e[-1] == '\r')) --e;
        const float width = font->CalcTextSizeA(size, FLT_MAX, 0, line.begin, e).x;
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.x + r.width - width;
        // Whole pixels keep the glyphs sharp.
        const ImVec2 at(std::round(x), std::round(y));
        list.AddText(font, size, at, col, line.begin, e);
        if (fauxBold) list.AddText(font, size, ImVec2(at.x + boldShift, at.y), col, line.begin, e);
        // y itself stays unrounded, so rounding errors do not add up from line to line.
        y += lineHeight;
    }
}

// The caller notes the vertex count before drawing and passes it here afterwards. Texture
// coordinates and colours stay as they are.
void UiPainter::transformSince(ImDrawList& list, int firstVertex, const Mat3& m) {
    if (m == Mat3(1.0f)) return;
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        ImDrawVert& v = list.VtxBuffer[i];
        const Vec3 p = m * Vec3(v.pos.x, v.pos.y, 1.0f);
        v.pos = ImVec2(p.x, p.y);
    }
}

// The matrices are written column by column and the rightmost applies first. Turning (20, 10) by
// 90 degrees about (10, 10) gives (10, 20), which is clockwise on a y-down screen.
Mat3 UiPainter::rotationAbout(float degrees, Vec2 pivot) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    const Mat3 toOrigin(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    const Mat3 rotation(c, s, 0, -s, c, 0, 0, 0, 1);
    const Mat3 back(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    return back * rotation * toOrigin;
}

}  // namespace eng::sdl
