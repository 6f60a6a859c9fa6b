/*
 * Holds one output stream for the whole kit and forwards errors to it, dropping them while none is
 * set.
 */
#include "Platform/PhysicsKit/KitErrors.h"

#include "Platform/PhysicsKit/PhysicsCallbacks.h"

namespace PhysicsKit
{
namespace
{
OutputStream* s_Output = nullptr;
}

void SetErrorOutput(OutputStream* output)
{
    s_Output = output;
}

void ReportKitError(ErrorCode code, const char* message, const char* file, int line)
{
    if (s_Output != nullptr)
        s_Output->ReportError(code, message, file, line);
}
}
