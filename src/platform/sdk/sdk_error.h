// What a failing call into an outside service raises. The game catches it
// around every such call and logs it as an exception.
#pragma once

#include <stdexcept>
#include <string>

namespace eng::sdk {

// Raised by any outside-service call that fails; the message says which call and why, for the log.
class SdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;  // made from the message alone
};

}  // namespace eng::sdk
