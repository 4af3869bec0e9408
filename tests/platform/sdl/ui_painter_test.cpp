// The 2D drawing under the widgets and the overlay, checked on the draw
// lists Dear ImGui is handed (no window needed): fills cover what their
// amount says, text sits where its alignment says, icons are what their
// names say, and the overlay's buttons answer like the headless overlay's.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/recording_overlay.h"
#include "platform/render/resources.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/icon_art.h"
#include "platform/sdl/imgui_overlay.h"
#include "platform/sdl/ui_painter.h"

namespace {

using eng::Rect;
using eng::Vec2;

class Painting : public ::testing::Test {
protected:
    Painting() : resources_(std::filesystem::path(PARKING_TEST_DIR) / "fixtures" / "sdl" / "assets", &log_),
                 painter_(resources_, log_) {
        log_.setConsole(false);
        context_ = ImGui::CreateContext();
        ImGui::GetIO().Fonts->AddFontDefault();
        ImGui::GetIO().Fonts->Build();
        // What a frame would set up: the round-shape tables and the screen's clip rectangle.
        ImDrawListSharedData* shared = ImGui::GetDrawListSharedData();
        shared->SetCircleTessellationMaxError(0.3f);
        shared->ClipRectFullscreen = ImVec4(0, 0, 1280, 720);
        list_ = std::make_unique<ImDrawList>(shared);
        list_->_ResetForNewFrame();
        list_->PushClipRect(ImVec2(-4096, -4096), ImVec2(4096, 4096));
        list_->PushTextureID(nullptr);
    }
    ~Painting() override {
        list_.reset();
        ImGui::DestroyContext(context_);
    }
    // Area and centre of the triangles drawn since vertex `from`.
    void measure(int fromIndex, float& area, Vec2& centre) const {
        area = 0;
        centre = {0, 0};
        for (int i = fromIndex; i + 2 < list_->IdxBuffer.Size; i += 3) {
            const ImVec2 a = list_->VtxBuffer[list_->IdxBuffer[i]].pos;
            const ImVec2 b = list_->VtxBuffer[list_->IdxBuffer[i + 1]].pos;
            const ImVec2 c = list_->VtxBuffer[list_->IdxBuffer[i + 2]].pos;
            const float t = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            area += t;
            centre += Vec2((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3) * t;
        }
        if (area > 0) centre /= area;
    }
    eng::Log log_;
    eng::Resources resources_;
    eng::sdl::UiPainter painter_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImDrawList> list_;
};

// Radial fills sweep by angle in the rectangle's unit square, so their area
// is the amount exactly at every eighth (the corners): the cases use those.
TEST_F(Painting, FillsCoverTheirAmountFromTheirOrigin) {
    const Rect r{100, 100, 200, 100};  // top-left origin: centre (200, 150)
    struct Case {
        eng::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 side;  // where the filled part's centre lies from the rectangle's centre (screen, y down)
    };
    const Case cases[] = {
        {eng::FillMethod::Horizontal, 0, true, 0.25f, {-1, 0}},  // from the left
        {eng::FillMethod::Horizontal, 1, true, 0.25f, {1, 0}},   // from the right
        {eng::FillMethod::Vertical, 0, true, 0.3f, {0, 1}},      // from the bottom: low on screen
        {eng::FillMethod::Vertical, 1, true, 0.3f, {0, -1}},     // from the top
        {eng::FillMethod::Radial360, 2, true, 0.25f, {1, -1}},   // from the top, clockwise: top right
        {eng::FillMethod::Radial360, 2, false, 0.25f, {-1, -1}}, // counter-clockwise: top left
        {eng::FillMethod::Radial360, 0, true, 0.25f, {-1, 1}},   // from the bottom, clockwise: bottom left
        {eng::FillMethod::Radial360, 1, true, 0.5f, {0, 1}},     // from the right, half: the bottom half
        {eng::FillMethod::Radial360, 3, true, 0.625f, {0, 0}},   // past three corners: area only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                     " amount " + std::to_string(c.amount));
        const int from = list_->IdxBuffer.Size;
        painter_.filledQuad(*list_, r, nullptr, {1, 1, 1, 1}, c.method, c.origin, c.clockwise, c.amount);
        float area;
        Vec2 centre;
        measure(from, area, centre);
        EXPECT_NEAR(area, r.width * r.height * c.amount, 1.0f);
        const Vec2 offset = centre - r.center();
        if (c.side.x != 0) {
            EXPECT_GT(offset.x * c.side.x, 1.0f);
        }
        if (c.side.y != 0) {
            EXPECT_GT(offset.y * c.side.y, 1.0f);
        }
    }
    // Empty and full.
    const int from = list_->IdxBuffer.Size;
    painter_.filledQuad(*list_, r, nullptr, {1, 1, 1, 1}, eng::FillMethod::Radial360, 0, true, 0.0f);
    EXPECT_EQ(list_->IdxBuffer.Size, from);
    float area;
    Vec2 centre;
    painter_.filledQuad(*list_, r, nullptr, {1, 1, 1, 1}, eng::FillMethod::Radial360, 0, true, 1.0f);
    measure(from, area, centre);
    EXPECT_NEAR(area, r.width * r.height, 1.0f);
}

TEST_F(Painting, TextSitsWhereItsAlignmentSays) {
    // Bake the font first, as the window does between frames.
    eng::TextStyle style;
    style.fontSize = 20;
    painter_.textBox(*list_, {0, 0, 10, 10}, "x", style);
    ASSERT_TRUE(painter_.fonts().rebuildIfNeeded());

    const Rect box{50, 40, 400, 200};
    struct Case {
        eng::TextAlign align;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{eng::TextAlign::UpperLeft, 0, 0},    {eng::TextAlign::MiddleCenter, 1, 1},
                          {eng::TextAlign::LowerRight, 2, 2},   {eng::TextAlign::UpperCenter, 1, 0},
                          {eng::TextAlign::MiddleRight, 2, 1},  {eng::TextAlign::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::textAlignName(c.align));
        style.alignment = c.align;
        const int from = list_->VtxBuffer.Size;
        painter_.textBox(*list_, box, "Parking", style);
        ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
        for (int i = from; i < list_->VtxBuffer.Size; ++i) {
            const ImVec2 p = list_->VtxBuffer[i].pos;
            lo = ImVec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = ImVec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
        ASSERT_LT(from, list_->VtxBuffer.Size);
        const float gapLeft = lo.x - box.x, gapRight = box.x + box.width - hi.x;
        const float gapTop = lo.y - box.y, gapBottom = box.y + box.height - hi.y;
        EXPECT_GE(gapLeft, -1.0f);
        EXPECT_GE(gapRight, -1.0f);
        if (c.column == 0) {
            EXPECT_LT(gapLeft, 6.0f);
        }
        if (c.column == 1) {
            EXPECT_NEAR(gapLeft, gapRight, 4.0f);
        }
        if (c.column == 2) {
            EXPECT_LT(gapRight, 6.0f);
        }
        if (c.row == 0) {
            EXPECT_LT(gapTop, 8.0f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(gapTop, gapBottom, 8.0f);
        }
        if (c.row == 2) {
            EXPECT_LT(gapBottom, 8.0f);
        }
    }

    // Wrapping keeps every line inside a narrow box, one line under the other.
    style.alignment = eng::TextAlign::UpperLeft;
    style.wordWrap = true;
    const Rect narrow{0, 0, 120, 400};
    const int from = list_->VtxBuffer.Size;
    painter_.textBox(*list_, narrow, "Park the car in the marked box before the time runs out", style);
    float right = 0, bottom = 0;
    for (int i = from; i < list_->VtxBuffer.Size; ++i) {
        right = std::max(right, list_->VtxBuffer[i].pos.x);
        bottom = std::max(bottom, list_->VtxBuffer[i].pos.y);
    }
    EXPECT_LE(right, narrow.width + 1);
    EXPECT_GT(bottom, 3 * 20.0f) << "the text did not wrap onto several lines";
}

TEST(FontCache, BakedSizesStayCloseToTheAskedSize) {
    // Crisp text needs the glyphs drawn near the size they were baked at
    // (text styles ask for whole pixels).
    float last = 0;
    for (float size = 6; size <= 160; size += 1) {
        const float baked = eng::sdl::FontCache::bakedSize(size);
        EXPECT_LE(std::abs(baked - size) / size, 0.04f) << size;
        EXPECT_GE(baked, last);
        last = baked;
    }
}

TEST(IconArt, EveryIconIsAShapeOnClearGround) {
    constexpr int size = 64;
    for (int i = 0; i < eng::sdl::kIconCount; ++i) {
        const auto icon = static_cast<eng::sdl::Icon>(i);
        SCOPED_TRACE(eng::sdl::iconName(icon));
        const auto px = eng::sdl::drawIcon(icon, size);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(size * size * 4));
        int opaque = 0;
        for (std::size_t p = 3; p < px.size(); p += 4) opaque += px[p] > 128;
        EXPECT_GT(opaque, size * size / 10) << "too little drawn";
        EXPECT_LT(opaque, size * size) << "nothing left clear";
        EXPECT_EQ(px[3], 0) << "the corner is not clear";
    }
}

TEST(IconArt, MipLevelsHalveToOnePixelAveragingFour) {
    // A 4x4 image: the left half opaque white, the right half clear; one
    // pixel of the clear half lit red so rounding shows.
    std::vector<std::uint8_t> image(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c) image[static_cast<std::size_t>((y * 4 + x) * 4 + c)] = 255;
    image[(0 * 4 + 3) * 4] = 3;  // red 3 at (3, 0)
    const auto levels = eng::sdl::mipLevels(image, 4);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0], image);
    ASSERT_EQ(levels[1].size(), 2u * 2 * 4);
    ASSERT_EQ(levels[2].size(), 4u);
    const std::uint8_t left[] = {255, 255, 255, 255}, right[] = {1, 0, 0, 0};  // (3 + 2) / 4 rounds to 1
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(levels[1][static_cast<std::size_t>(c)], left[c]);
        EXPECT_EQ(levels[1][static_cast<std::size_t>(4 + c)], right[c]);
        EXPECT_EQ(levels[2][static_cast<std::size_t>(c)], (left[c] + right[c] + 1) / 2);
    }
    EXPECT_EQ(eng::sdl::mipLevels({9, 8, 7, 6}, 1).size(), 1u);
}

TEST(IconArt, OnlyTheDeclaredNamesNameIcons) {
    using eng::sdl::Icon;
    const std::pair<const char*, Icon> declared[] = {
        {"heart", Icon::Heart},          {"star", Icon::Star},         {"lock", Icon::Lock},
        {"gear", Icon::Gear},            {"steering_wheel", Icon::SteeringWheel}, {"circle", Icon::Circle},
        {"ring", Icon::Ring},            {"arrow", Icon::Arrow},       {"coin", Icon::Coin},
        {"rounded", Icon::Rounded},      {"gear_shift", Icon::GearShift}, {"check", Icon::Check},
    };
    for (const auto& [name, icon] : declared) {
        const auto found = eng::sdl::iconNamed(name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(*found, icon) << name;
        EXPECT_STREQ(eng::sdl::iconName(icon), name);
    }
    // Names that merely contain an icon's word are not guessed at any more.
    for (const char* name : {"", "white", "UI/HeartFull", "SteeringWheel", "star_empty", "GearShiftKnob", "settings",
                             "Heart", "steering wheel", "banner_background"})
        EXPECT_FALSE(eng::sdl::iconNamed(name).has_value()) << name;
}

// The windowed overlay must answer a button exactly as the headless one,
// under any drawing matrix, or a script would play differently in a window.
TEST_F(Painting, OverlayButtonsAnswerLikeTheHeadlessOverlay) {
    eng::Input input;
    eng::RecordingOverlay headless(&input);
    eng::sdl::ImGuiOverlay windowed(painter_, input);
    windowed.setDrawList(list_.get());
    const Rect button{100, 100, 120, 40};  // top-left origin, on a 1280 x 720 screen
    int pressedCount = 0;
    for (float angle : {0.0f, 30.0f, 90.0f})
        for (float x = 60; x <= 260; x += 10)
            for (float y = 560; y <= 660; y += 10) {
                input.pointerDown(0, {x, y});
                input.pointerUp(0, {x, y});
                headless.beginFrame(1280, 720);
                windowed.beginFrame(1280, 720);
                headless.rotateAroundPivot(angle, {160, 120});
                windowed.rotateAroundPivot(angle, {160, 120});
                const bool expected = headless.button(button, "OK");
                const bool got = windowed.button(button, "OK");
                EXPECT_EQ(got, expected) << "angle " << angle << " at " << x << ", " << y;
                pressedCount += got;
                headless.endFrame();
                windowed.endFrame();
                input.endFrame();
            }
    EXPECT_GT(pressedCount, 10);
}

}  // namespace

// A texture name that is no declared icon draws plain and says so once.
TEST_F(Painting, AnUndeclaredTextureNameIsLoggedOnceAndDrawnPlain) {
    bool known = true;
    EXPECT_EQ(painter_.texture("UI/HeartFull", &known), painter_.white());
    EXPECT_FALSE(known);
    painter_.texture("UI/HeartFull");
    painter_.texture("");
    painter_.texture("white");
    painter_.texture("heart", &known);
    EXPECT_TRUE(known);
    int said = 0;
    for (const eng::LogLine& line : log_.linesSince(0)) said += line.text.find("names no icon") != std::string::npos;
    EXPECT_EQ(said, 1);
}
