#pragma once

#include "Runtime/Serialize/Files/PPtr.h"

// The targets of a run of references, each resolved only when its instance ID differs from the
// last one's: objects handled together mostly share their mesh or material. For a pass that
// destroys no object between two lookups.
template<class T>
class LastPPtrLookup
{
public:
    T* Find(PPtr<T> reference)
    {
        if (!m_Resolved || reference.GetInstanceID() != m_InstanceID)
        {
            m_Target = reference;
            m_InstanceID = reference.GetInstanceID();
            m_Resolved = true;
        }
        return m_Target;
    }

private:
    int m_InstanceID = 0;
    T* m_Target = nullptr;
    bool m_Resolved = false;
};
