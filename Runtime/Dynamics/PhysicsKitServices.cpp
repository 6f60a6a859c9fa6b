/*
 * Routes the physics kit's memory requests to the engine's labelled allocator and its messages to
 * the console log, and owns the character controller manager. That manager and the C-heap
 * allocator behind it sit in two file-level pointers, created by one function and torn down by
 * another.
 */
#include "Runtime/Dynamics/PhysicsKitServices.h"

#include <cstdlib>
#include <new>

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

void* ControllerManagerAllocator::Allocate(size_t size)
{
    return std::malloc(size);
}

void* ControllerManagerAllocator::AllocateDebug(size_t size, const char*, int)
{
    return Allocate(size);
}

void* ControllerManagerAllocator::Reallocate(void* memory, size_t size)
{
    return std::realloc(memory, size);
}

void ControllerManagerAllocator::Free(void* memory)
{
    std::free(memory);
}

namespace
{
ControllerManagerAllocator* s_ControllerAllocator = nullptr;
PhysicsKit::ControllerManager* s_ControllerManager = nullptr;
}

PhysicsKit::ControllerManager* GetControllerManager()
{
    return s_ControllerManager;
}

void CreateControllerManager()
{
    // The allocator object is built by placement new in plain malloc memory. If malloc fails,
    // neither pointer is touched and no manager is created.
    void* memory = std::malloc(sizeof(ControllerManagerAllocator));
    if (memory == nullptr)
        return;
    s_ControllerAllocator = new (memory) ControllerManagerAllocator();
    s_ControllerManager = PhysicsKit::CreateControllerManager(*s_ControllerAllocator);
}

void DestroyControllerManager()
{
    // The manager goes first because it was created on this allocator and may still hand memory
    // back to it. Both pointers end up null, so a second call does nothing.
    if (s_ControllerManager != nullptr)
        PhysicsKit::ReleaseControllerManager(*s_ControllerManager);
    s_ControllerManager = nullptr;
    if (s_ControllerAllocator != nullptr)
    {
        // Placement new has to be matched by an explicit destructor call, and the malloc block by
        // free rather than delete.
        s_ControllerAllocator->~ControllerManagerAllocator();
        std::free(s_ControllerAllocator);
    }
    s_ControllerAllocator = nullptr;
}
