/*
 * Turns a list of route points from the object's own frame into world space, keeping their number
 * and order, and registers both legs' points and both speeds as named fields for loading and
 * scripts.
 */
#include "app/drive_route.h"

#include "platform/core/component_type.h"
#include "platform/core/transform.h"

namespace app {

std::vector<eng::Vec3> DriveRoute::worldPoints(const std::vector<eng::Vec3>& points) const {
    std::vector<eng::Vec3> world;
    world.reserve(points.size());
    for (const eng::Vec3& p : points) world.push_back(transform().transformPoint(p));
    return world;
}

}  // namespace app

using app::DriveRoute;
EXPORT_COMPONENT(DriveRoute, [](eng::TypeBuilder<DriveRoute>& t) {
    t.field("forward", &DriveRoute::forward);
    t.field("reverse", &DriveRoute::reverse);
    t.field("cruiseSpeed", &DriveRoute::cruiseSpeed);
    t.field("reverseSpeed", &DriveRoute::reverseSpeed);
});
