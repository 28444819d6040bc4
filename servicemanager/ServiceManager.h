#pragma once
// TServiceManager controls the database service for the service manager's window: its state,
// start and stop. The service itself is driven by a backend (systemd, or a private server
// process) that the program chooses; the manager opens it by name. No operation raises.
#include "platform/service/ServiceController.h"

#include <QString>

#include <functional>
#include <memory>

// The service states as the window reads them.
inline constexpr int SERVICE_STOPPED = 1;
inline constexpr int SERVICE_RUNNING = 4;
inline constexpr quint32 SC_MANAGER_ALL_ACCESS = 0xF003F;

class TServiceManager
{
public:
    using BackendFactory = std::function<std::unique_ptr<svc::ServiceController>(const QString &serviceName)>;
    explicit TServiceManager(BackendFactory factory);

    // True when the services of this computer can be managed; another computer cannot be.
    bool Connect(const QString &MachineName, const QString &DatabaseName, quint32 Access);
    // True when the service exists and can be controlled.
    bool OpenServiceConnection(const QString &ServiceName);
    // True when the request was accepted; the state shows when it is done.
    bool StartService();
    bool StopService();
    // A database service cannot pause; it is the caller's to know. Nothing happens.
    void PauseService() {}
    void ContinueService() {}
    void ShutdownService() { StopService(); }
    void DisableService() {}

    // The service's state (1 stopped, 2 start pending, 3 stop pending, 4 running); 0 when it
    // cannot be told.
    int GetStatus();
    bool ServiceRunning() { return GetStatus() == SERVICE_RUNNING; }
    bool ServiceStopped() { return GetStatus() == SERVICE_STOPPED; }

private:
    BackendFactory m_factory;
    bool m_connected = false;
    std::unique_ptr<svc::ServiceController> m_service;
};
