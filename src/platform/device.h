// Device and application services. (Placeholder; filled in with the services work.)
#pragma once

namespace eng {

class Device {
public:
    virtual ~Device() = default;
};

class HeadlessDevice : public Device {};

}  // namespace eng
