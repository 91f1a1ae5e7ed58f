#pragma once

// The interface through which the kernel calls the program; the program's implementation is
// handed to the session with GlobalContainer::RegisterAppProxy.
class OstrelServerAppProxy {
public:
    virtual ~OstrelServerAppProxy() = default;
};
