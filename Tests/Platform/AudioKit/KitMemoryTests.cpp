/*
 * Runs the kit with counting allocation hooks installed and checks that what it takes comes back,
 * that blocks are 16-byte aligned and that hooks are refused at the wrong time. The hooks are
 * plain functions, so they reach the running test's counters through s_HookLog, which the fixture
 * sets before installing them and clears after removing them. A system must be gone before its
 * test ends, because the hooks cannot be swapped while one lives.
 */
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <set>

#include "AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// Hooks that count what passes through them and which threads call them.
struct HookLog
{
    std::mutex mutex;
    size_t live = 0;
    size_t allocations = 0;
    bool misaligned = false;
    std::set<pthread_t> threads;
};
HookLog* s_HookLog = nullptr;

void Note(void* block)
{
    const std::lock_guard<std::mutex> guard(s_HookLog->mutex);
    s_HookLog->threads.insert(pthread_self());
    if (reinterpret_cast<uintptr_t>(block) % 16 != 0)
        s_HookLog->misaligned = true;
}

void* CountingAlloc(unsigned int size, uint32_t)
{
    void* block = nullptr;
    if (posix_memalign(&block, 16, size) != 0)
        return nullptr;
    // Note locks and unlocks the mutex itself; std::mutex is not recursive, so taking the guard
    // below before this call would deadlock.
    Note(block);
    const std::lock_guard<std::mutex> guard(s_HookLog->mutex);
    ++s_HookLog->live;
    ++s_HookLog->allocations;
    return block;
}

// POSIX has no aligned realloc, so the contents move to a fresh aligned block. If that block
// cannot be had, the old one is left untouched and still belongs to the caller.
void* CountingRealloc(void* pointer, unsigned int size, uint32_t)
{
    void* block = nullptr;
    if (posix_memalign(&block, 16, size) != 0)
        return nullptr;
    if (pointer != nullptr)
    {
        // The usable size can exceed what was asked for, but it is readable. Copying the smaller
        // of the two sizes stays inside both blocks, and the size must be read before the free.
        const size_t old = malloc_usable_size(pointer);
        std::memcpy(block, pointer, old < size ? old : size);
        std::free(pointer);
    }
    Note(block);
    return block;
}

void CountingFree(void* pointer, uint32_t)
{
    std::free(pointer);
    const std::lock_guard<std::mutex> guard(s_HookLog->mutex);
    --s_HookLog->live;
}

class KitMemory : public testing::Test
{
protected:
    void SetUp() override
    {
        s_HookLog = &m_Log;
        ASSERT_EQ(KitMemoryInUse(), 0U);
        ASSERT_EQ(SetMemoryHooks(nullptr, 0, &CountingAlloc, &CountingRealloc, &CountingFree, kMemoryAll), kResultOK);
    }
    void TearDown() override
    {
        EXPECT_EQ(SetMemoryHooks(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kResultOK);
        s_HookLog = nullptr;
    }
    HookLog m_Log;
};
}

TEST_F(KitMemory, EverythingTheKitHoldsGoesThroughTheHooksAndComesBack)
{
    {
        // The inner scope destroys the system before the final counts are read. The group and the
        // echo are not released by hand, so the teardown has to return their memory too.
        MixFixture mix;
        Sound* sound = mix.SampleFrom(MakeWav(Sine(440.0F, 44100, 4410), 1, 44100, kSoundFormatPCM16));
        ChannelGroup* group = nullptr;
        ASSERT_EQ(mix.System().CreateChannelGroup("group", &group), kResultOK);
        DSP* echo = nullptr;
        ASSERT_EQ(mix.System().CreateDSPByType(kDSPTypeEcho, &echo), kResultOK);
        ASSERT_EQ(group->AddDSP(echo), kResultOK);
        Channel channel;
        ASSERT_EQ(mix.System().PlaySound(kChannelFree, sound, false, &channel), kResultOK);
        ASSERT_EQ(channel.SetChannelGroup(group), kResultOK);
        mix.Mix(0.2);
        EXPECT_GT(m_Log.allocations, 10U);
        EXPECT_GT(KitMemoryInUse(), 0U);
    }
    EXPECT_EQ(KitMemoryInUse(), 0U);
    EXPECT_EQ(m_Log.live, 0U);
    EXPECT_FALSE(m_Log.misaligned);
}

TEST_F(KitMemory, HooksCannotChangeWhileASystemLives)
{
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kResultOK);
    EXPECT_EQ(SetMemoryHooks(nullptr, 0, &CountingAlloc, &CountingRealloc, &CountingFree, kMemoryAll), kResultInitialized);
    system->Release();
}

TEST_F(KitMemory, AFixedPoolIsNotOffered)
{
    static char pool[1024];
    EXPECT_EQ(SetMemoryHooks(pool, sizeof(pool), nullptr, nullptr, nullptr, kMemoryAll), kResultUnsupported);
}

TEST_F(KitMemory, KitBlocksStayAlignedTo16Bytes)
{
    // None of these sizes, nor their triples, is a multiple of 16, so alignment cannot come from
    // the size alone.
    for (size_t size : {1U, 3U, 17U, 100U, 4097U})
    {
        void* block = KitAlloc(size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0U);
        block = KitRealloc(block, size * 3);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0U);
        KitFree(block);
    }
    EXPECT_EQ(KitMemoryInUse(), 0U);
}
