// Rendering data. (Placeholder; filled in with the rendering work.)
#pragma once

namespace eng {

class Rendering {
public:
};

}  // namespace eng
