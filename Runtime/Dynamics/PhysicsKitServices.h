#pragma once

#include "Platform/PhysicsKit/ControllerManager.h"
#include "Platform/PhysicsKit/PhysicsCallbacks.h"

// What the engine hands the physics kit at its creation: memory and a place for its messages.

// Every kit and Bullet allocation, 16-byte aligned, with memory label 24 ("Physics").
class PhysicsMemory : public PhysicsKit::Allocator
{
public:
    void* Allocate(size_t size) override;
    void Free(void* memory) override;
};

// Kit messages as engine log entries: errors (mode 1) with the kit's message, file and line, but
// not the kit's debug warnings (code 206); assertions (mode 2), after which the kit continues;
// prints (mode 4).
class PhysicsErrorStream : public PhysicsKit::OutputStream
{
public:
    void ReportError(PhysicsKit::ErrorCode code, const char* message, const char* file, int line) override;
    PhysicsKit::AssertResponse ReportAssertViolation(const char* message, const char* file, int line) override;
    void Print(const char* message) override;
};

// The character controller manager's memory, straight from the C heap; the debug entry is the
// plain one.
class ControllerManagerAllocator final : public PhysicsKit::ControllerAllocator
{
public:
    void* Allocate(size_t size) override;
    void* AllocateDebug(size_t size, const char* file, int line) override;
    void* Reallocate(void* memory, size_t size) override;
    void Free(void* memory) override;
};

// The manager of every character controller, from the physics classes' initialization to their
// cleanup; null outside that time.
PhysicsKit::ControllerManager* GetControllerManager();
void CreateControllerManager();
void DestroyControllerManager();
