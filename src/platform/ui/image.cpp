/*
 * Converts fill methods to and from their scene names, clamps the fill amount and registers the
 * image's fields. The field table writes fillAmount_ directly, past the clamp. A scene value of
 * 1.5 therefore stays until awake passes it through setFillAmount, which makes it 1.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"

namespace eng {

namespace {
// The order must match the FillMethod enumerators, because read casts the index to the enum and
// write indexes with it.
constexpr const char* kFillNames[] = {"none", "horizontal", "vertical", "radial360"};
}

void FieldValue<FillMethod, void>::read(FillMethod& v, const nlohmann::json& j, ReferenceResolver&) {
    if (j.is_string())
        for (int i = 0; i < 4; ++i)
            if (j.get<std::string>() == kFillNames[i]) {
                v = static_cast<FillMethod>(i);
                return;
            }
    fieldTypeError("\"none\", \"horizontal\", \"vertical\" or \"radial360\"", j);
}

nlohmann::json FieldValue<FillMethod, void>::write(FillMethod v) { return kFillNames[static_cast<int>(v)]; }

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::screenRect() const { return eng::screenRect(gameObject()); }

// The fill amount is private (it clamps); its designer field goes through here.
struct ImageFields {
    // Image names ImageFields as a friend, which is what allows it to take the address of the
    // private fillAmount_.
    static void describe(TypeBuilder<Image>& t) {
        t.field("color", &Image::color);
        t.field("sprite", &Image::sprite);
        t.field("fillAmount", &Image::fillAmount_);
        t.field("fillMethod", &Image::fillMethod);
        t.field("fillOrigin", &Image::fillOrigin);
        t.field("fillClockwise", &Image::fillClockwise);
        t.field("preserveAspect", &Image::preserveAspect);
        t.field("raycastTarget", &Image::raycastTarget);
    }
};

}  // namespace eng

using eng::Image;

EXPORT_COMPONENT(Image, [](eng::TypeBuilder<Image>& t) { eng::ImageFields::describe(t); });
