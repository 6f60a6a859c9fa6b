/*
 * Forwards a message with the context object, or drops it while disabled.
 */
#include "Runtime/Animation/Animator/AnimatorWarnings.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/Log.h"

void AnimatorWarnings::Log(const char* message) const
{
    if (m_Enabled)
        WarningStringObject(message, &m_Context);
}
