/*
 * Draws a guide to the parking box over the game picture and on the minimap. update keeps hold of
 * the box and the car and turns their gap into metres; onGUI works from that result, projects the
 * box through the main camera, lets markerPoint place the marker and hands the minimap camera to
 * drawMapBox. A negative metres tells onGUI that one of the objects is missing. Camera points
 * count y from the bottom and overlay rectangles from the top, so y is flipped before drawing.
 */
#include "play/parking_marker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/overlay.h"
#include "platform/ui/text_style.h"
#include "play/canvas_controller.h"

namespace {

const eng::Color kMarkerYellow{1.0f, 0.84f, 0.15f, 0.95f};
const eng::Color kMarkerDark{0.06f, 0.07f, 0.1f, 0.8f};

}  // namespace

eng::Vec2 ParkingMarker::markerPoint(eng::Vec3 p, float width, float height, eng::Vec2 margin, bool& onEdge) {
    eng::Vec2 at{p.x, height - p.y};
    const eng::Vec2 centre{width * 0.5f, height * 0.5f};
    // Behind the camera the projection mirrors through the centre.
    if (p.z <= 0) at = centre - (at - centre) * 1000.0f;
    onEdge = p.z <= 0 || at.x < margin.x || at.x > width - margin.x || at.y < margin.y || at.y > height - margin.y;
    if (!onEdge) return at;
    // The offset from the centre is scaled until it meets the nearer rim. On a 1000 by 500 screen
    // with margins 220 and 80, an offset of 600, 100 gives factors 0.47 and 1.7; the smaller puts
    // the marker at x 780, on the right-hand rim.
    const eng::Vec2 d = at - centre;
    // A component near zero would mean dividing by almost nothing, so that axis gets a huge factor
    // and leaves the choice to the other.
    const float sx = std::abs(d.x) > 1e-3f ? (centre.x - margin.x) / std::abs(d.x) : 1e9f;
    const float sy = std::abs(d.y) > 1e-3f ? (centre.y - margin.y) / std::abs(d.y) : 1e9f;
    return centre + d * std::min(sx, sy);
}

void ParkingMarker::update() {
    // The object found is kept between frames and looked up again only when missing, destroyed or
    // inactive.
    if (!box_ || box_->destroyed() || !box_->activeInHierarchy()) box_ = engine().find("ParkingLevelComplete");
    if (!car_ || car_->destroyed() || !car_->activeInHierarchy()) car_ = engine().findWithTag("Player");
    metres = -1;
    if (!box_ || !car_) return;
    eng::Vec3 d = box_->transform().position() - car_->transform().position();
    // Only the ground distance counts: a box 3 across, 4 ahead and 10 higher reads 5 m.
    d.y = 0;
    metres = static_cast<int>(std::lround(glm::length(d)));
}

void ParkingMarker::onGUI() {
    const eng::Camera* camera = eng::Camera::mainCamera(engine());
    // The metres test also guards box_, which is used below without a null check.
    if (!CanvasController::GamePlayEnabled || metres < 0 || !camera) return;
    const float width = static_cast<float>(engine().screenWidth());
    const float height = static_cast<float>(engine().screenHeight());
    const float size = std::max(22.0f, 0.045f * std::min(width, height));
    const eng::Vec3 p = camera->worldToScreenPoint(box_->transform().position() + eng::Vec3(0, markerHeight, 0));
    // Held in from the rim past the display's side columns and top and
    // bottom rows, so that at the edge it does not sit on a button.
    const eng::Vec2 margin{std::max(size * 1.6f, 0.22f * width), std::max(size * 1.6f, 0.16f * height)};
    const eng::Vec2 at = markerPoint(p, width, height, margin, onScreenEdge);
    markerBox = {at.x - size * 0.5f, at.y - size * 0.5f, size, size};

    eng::Overlay& overlay = engine().overlay();
    overlay.box(markerBox, kMarkerYellow);
    eng::TextStyle letter;
    letter.fontSize = static_cast<int>(size * 0.7f);
    letter.color = {0.08f, 0.08f, 0.1f, 1};
    letter.alignment = eng::TextAlign::MiddleCenter;
    letter.bold = true;
    overlay.label(markerBox, "P", letter);
    const eng::Rect under{at.x - size, markerBox.y + size + 2, size * 2, size * 0.6f};
    overlay.box(under, kMarkerDark);
    eng::TextStyle distance = letter;
    distance.fontSize = std::max(14, static_cast<int>(size * 0.42f));
    distance.color = {1, 1, 1, 1};
    overlay.label(under, std::to_string(metres) + " m", distance);

    for (const eng::Camera* c : eng::Camera::allCameras(engine()))
        if (c->orthographic && c->gameObject().name() == "MiniMapCamera") drawMapBox(*c);
}

void ParkingMarker::drawMapBox(const eng::Camera& map) {
    const float height = static_cast<float>(engine().screenHeight());
    const eng::Rect r = map.pixelRect();  // bottom-left origin
    const eng::Transform& t = box_->transform();
    // The corners run round the box in order, so each joins the next to form a side.
    const eng::Vec3 corners[4] = {t.transformPoint({-boxHalfWidth, 0, -boxHalfLength}), t.transformPoint({boxHalfWidth, 0, -boxHalfLength}),
                                  t.transformPoint({boxHalfWidth, 0, boxHalfLength}), t.transformPoint({-boxHalfWidth, 0, boxHalfLength})};
    eng::Overlay& overlay = engine().overlay();
    const float dot = std::max(2.0f, r.height * 0.025f);
    const eng::Vec3 centre = map.worldToScreenPoint(t.position());
    if (!r.contains({centre.x, centre.y})) {
        // Beyond the map: a mark on its rim, towards the box.
        const float x = std::clamp(centre.x, r.x + dot, r.x + r.width - dot);
        const float y = std::clamp(centre.y, r.y + dot, r.y + r.height - dot);
        overlay.box({x - dot * 1.5f, height - y - dot * 1.5f, dot * 3, dot * 3}, kMarkerYellow);
        return;
    }
    // The outline as a run of dots along each side (the map turns with the car).
    for (int side = 0; side < 4; ++side) {
        const eng::Vec3 a = map.worldToScreenPoint(corners[side]);
        const eng::Vec3 b = map.worldToScreenPoint(corners[(side + 1) % 4]);
        // Spaces the dots about one dot apart: a side of 60 pixels with dots of 5 takes 12 steps.
        // The minimum of 2 keeps the division below from meeting zero.
        const int steps = std::max(2, static_cast<int>(glm::length(glm::vec2(b.x - a.x, b.y - a.y)) / dot));
        for (int i = 0; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            const float x = a.x + (b.x - a.x) * f, y = a.y + (b.y - a.y) * f;
            // Cut off dot by dot, so a side that crosses the map's rim still shows its inner part.
            if (!r.contains({x, y})) continue;
            overlay.box({x - dot * 0.5f, height - y - dot * 0.5f, dot, dot}, kMarkerYellow);
        }
    }
}

EXPORT_COMPONENT(ParkingMarker, [](eng::TypeBuilder<ParkingMarker>& t) {
    t.field("markerHeight", &ParkingMarker::markerHeight);
    t.field("boxHalfWidth", &ParkingMarker::boxHalfWidth);
    t.field("boxHalfLength", &ParkingMarker::boxHalfLength);
    t.field("metres", &ParkingMarker::metres);
    t.field("onScreenEdge", &ParkingMarker::onScreenEdge);
    t.field("markerBox", &ParkingMarker::markerBox);
});
