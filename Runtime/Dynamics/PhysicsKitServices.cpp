#include "Runtime/Dynamics/PhysicsKitServices.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Log.h"

void* PhysicsMemory::Allocate(size_t size)
{
    return MallocWithLabel(size, 16, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void PhysicsMemory::Free(void* memory)
{
    FreeWithLabel(memory, kMemPhysics);
}

void PhysicsErrorStream::ReportError(PhysicsKit::ErrorCode code, const char* message, const char* file, int line)
{
    if (code == PhysicsKit::kErrorDebugWarning)
        return;
    LogStringToConsole(message, 0, file, line, kError);
}

PhysicsKit::AssertResponse PhysicsErrorStream::ReportAssertViolation(const char* message, const char* file, int line)
{
    LogStringToConsole(message, 0, file, line, kAssert);
    return PhysicsKit::AssertResponse::kContinue;
}

void PhysicsErrorStream::Print(const char* message)
{
    LogStringToConsole(message, 0, __FILE__, __LINE__, kLog);
}
