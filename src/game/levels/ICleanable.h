#pragma once

namespace kegloop {

/// Drops the content of the last attempt.
class ICleanable {
public:
    virtual ~ICleanable() = default;
    virtual void Clean() = 0;
};

}  // namespace kegloop
