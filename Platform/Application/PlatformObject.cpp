#include "Platform/Application/PlatformObject.h"

PlatformObject* PlatformObject::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void PlatformObject::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
