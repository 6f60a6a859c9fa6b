#include "Runtime/BaseClasses/NamedObject.h"

void NamedObject::SetName(const char* name)
{
    if (m_Name == name)
        return;
    m_Name = name;
}
