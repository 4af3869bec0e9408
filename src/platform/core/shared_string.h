// A string that one thread writes and another reads: every read gets a
// whole value, the old one or the new one, never a torn mix. For the few
// class-level values that a service's completion handler hands to the
// frame loop.
#pragma once

#include <mutex>
#include <string>

#include "platform/core/field_value.h"

namespace eng {

class SharedString {  // a std::string under a lock, usable as a designer field
public:
    SharedString(std::string value = {}) : value_(std::move(value)) {}  // NOLINT: reads like the string it holds
    SharedString(const SharedString&) = delete;  // holds a mutex: never copied

    std::string get() const {  // a copy of the whole value
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(std::string value) {  // replaces the whole value
        std::lock_guard lock(mutex_);
        value_.swap(value);
    }
    SharedString& operator=(std::string value) {  // the same as set()
        set(std::move(value));
        return *this;
    }
    SharedString& operator=(const char* value) {  // the same as set()
        set(value);
        return *this;
    }
    friend bool operator==(const SharedString& a, const std::string& b) { return a.get() == b; }

private:
    mutable std::mutex mutex_;  // guards value_; mutable so get() can lock it
    std::string value_;  // read and written only under mutex_
};

template <>
struct FieldValue<SharedString> {  // a designer string, like std::string
    static constexpr bool isReference = false;  // a plain value
    static void read(SharedString& v, const nlohmann::json& j, ReferenceResolver&) {  // strings only, as for std::string
        if (!j.is_string()) fieldTypeError("a string", j);
        v.set(j.get<std::string>());
    }
    static nlohmann::json write(const SharedString& v) { return v.get(); }  // the text now
};

}  // namespace eng
