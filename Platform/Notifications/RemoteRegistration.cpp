#include "Platform/Notifications/RemoteRegistration.h"

RemoteRegistration::RemoteRegistration(const RemoteRegistrationDef& def, TokenHandler registered, ErrorHandler failed)
    : m_Def(def), m_Registered(std::move(registered)), m_Failed(std::move(failed))
{
}

void RemoteRegistration::Register(RemoteNotificationType types)
{
    m_Pending = types;
}

void RemoteRegistration::Unregister()
{
    m_Pending.reset();
    m_EnabledTypes = kRemoteNotificationNone;
}

void RemoteRegistration::Update()
{
    if (!m_Pending)
        return;
    const RemoteNotificationType types = *m_Pending;
    m_Pending.reset();
    if (m_Def.error)
    {
        if (m_Failed)
            m_Failed(*m_Def.error);
        return;
    }
    m_EnabledTypes = types;
    if (m_Registered)
        m_Registered(m_Def.deviceToken);
}
