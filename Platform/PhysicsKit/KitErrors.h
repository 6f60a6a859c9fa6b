#pragma once

#include "Platform/PhysicsKit/PhysicsTypes.h"

namespace PhysicsKit
{
// Reports to the output stream of the SDK that exists; nothing without one.
void ReportKitError(ErrorCode code, const char* message, const char* file, int line);
void SetErrorOutput(class OutputStream* output);
}

#define KIT_ERROR(code, message) ::PhysicsKit::ReportKitError(code, message, __FILE__, __LINE__)
