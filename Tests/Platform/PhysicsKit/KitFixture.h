/*
 * Declares the fixture shared by the physics tests, with an allocator that counts blocks and an
 * output stream that keeps messages. SetUp passes both to the SDK, so a test can inspect the
 * messages as it runs and teardown can check the blocks. Both are members of the fixture and so
 * outlive the SDK that TearDown releases.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

// Counts the kit's blocks, so that a test can see that everything comes back.
class CountingAllocator : public PhysicsKit::Allocator
{
public:
    void* Allocate(size_t size) override
    {
        ++live;
        ++total;
        // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 17
        // becomes 32 and 16 stays 16.
        return std::aligned_alloc(16, (size + 15) / 16 * 16);
    }
    void Free(void* memory) override
    {
        --live;
        std::free(memory);
    }
    int live = 0;
    int total = 0;
};

// Errors, assertion failures and prints share one list, so a test that expects an exact number of
// errors also fails on a stray print or assertion.
class RecordingOutput : public PhysicsKit::OutputStream
{
public:
    void ReportError(PhysicsKit::ErrorCode code, const char* message, const char*, int) override
    {
        errors.push_back(std::to_string(code) + " " + message);
    }
    PhysicsKit::AssertResponse ReportAssertViolation(const char* message, const char*, int) override
    {
        errors.push_back(std::string("assert ") + message);
        return PhysicsKit::AssertResponse::kContinue;
    }
    void Print(const char* message) override { errors.push_back(message); }
    std::vector<std::string> errors;
};

// An SDK and a scene of one variable step per simulate call, gravity (0, -9.81, 0).
class KitFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    PhysicsKit::Actor& MakeStaticBox(const Vector3f& position, const Vector3f& halfExtents);
    PhysicsKit::Actor& MakeBall(const Vector3f& position, float radius, float mass = 1.0f);
    // Simulates the given number of steps, each of the given length, so the time covered is the
    // product: Step(0.02f, 50) is one second.
    void Step(float seconds, int steps = 1);

    CountingAllocator m_Allocator;
    RecordingOutput m_Output;
    PhysicsKit::SDK* m_SDK = nullptr;
    PhysicsKit::Scene* m_Scene = nullptr;
};
