#pragma once
// One database service as the service manager sees it: its state, and requests to start or
// stop it. A request only asks; the caller watches the state to see it done. No operation
// raises: a failure is a false answer or the unknown state.
#include <QString>

namespace svc {

// The numbers the service states have always had in this program.
enum class ServiceState : int {
    Unknown = 0,
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
};

class ServiceController
{
public:
    virtual ~ServiceController() = default;
    // Whether the service can be controlled at all here (its manager and the service exist).
    virtual bool Available() = 0;
    virtual ServiceState Status() = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
};

} // namespace svc
