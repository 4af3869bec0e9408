// What a failing call into an outside service raises. The game catches it
// around every such call and logs it as an exception.
#pragma once

#include <stdexcept>
#include <string>

namespace eng::sdk {

class SdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng::sdk
