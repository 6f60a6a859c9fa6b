#pragma once

#include <cstdlib>

#include "Platform/PhysicsKit/PhysicsCallbacks.h"

// What a benchmark hands the physics kit's SDK: plain aligned blocks and no messages.
class AlignedAllocator : public PhysicsKit::Allocator
{
public:
    void* Allocate(size_t size) override { return std::aligned_alloc(16, (size + 15) / 16 * 16); }
    void Free(void* memory) override { std::free(memory); }
};

class SilentOutput : public PhysicsKit::OutputStream
{
public:
    void ReportError(PhysicsKit::ErrorCode, const char*, const char*, int) override {}
    PhysicsKit::AssertResponse ReportAssertViolation(const char*, const char*, int) override
    {
        return PhysicsKit::AssertResponse::kContinue;
    }
    void Print(const char*) override {}
};
