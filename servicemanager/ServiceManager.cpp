/*
 * Holds one backend, made by the factory in OpenServiceConnection only after Connect succeeded;
 * until then start and stop answer false and the status is Unknown.
 */
#include "servicemanager/ServiceManager.h"

TServiceManager::TServiceManager(BackendFactory factory) : m_factory(std::move(factory)) {}

bool TServiceManager::Connect(const QString &MachineName, const QString &, quint32)
{
    m_connected = MachineName.isEmpty() && m_factory;
    return m_connected;
}

bool TServiceManager::OpenServiceConnection(const QString &ServiceName)
{
    m_service = m_connected ? m_factory(ServiceName) : nullptr;
    // A backend that is not available stays held, so GetStatus still asks it.
    return m_service && m_service->Available();
}

bool TServiceManager::StartService()
{
    return m_service && m_service->Start();
}

bool TServiceManager::StopService()
{
    return m_service && m_service->Stop();
}

int TServiceManager::GetStatus()
{
    return m_service ? int(m_service->Status()) : int(svc::ServiceState::Unknown);
}
