#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Animation/Eval/Memory/Allocator.h"

// Allocators for the library's tests: one that counts what it hands out and takes back, and
// one whose blocks lie far apart in the address space.
namespace velmoro::test
{
// Each request is its own heap block; every live block is known, so a test sees what a
// record still holds and what was given back twice or never allocated. Optionally fails
// after a number of requests.
class CountingAllocator final : public memory::Allocator
{
public:
    CountingAllocator() = default;
    ~CountingAllocator();
    CountingAllocator(const CountingAllocator&) = delete;
    CountingAllocator& operator=(const CountingAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

    // Requests after the next `count` ones return null.
    void FailAfter(int count) { m_RequestsLeft = count; }

    size_t LiveBlocks() const { return m_Live.size(); }
    size_t LiveBytes() const;
    int Allocations() const { return m_Allocations; }
    int Deallocations() const { return m_Deallocations; }
    int NullDeallocations() const { return m_NullDeallocations; }
    int UnknownDeallocations() const { return m_UnknownDeallocations; }
    // The alignment of each request, in order.
    const std::vector<size_t>& Alignments() const { return m_Alignments; }

private:
    std::map<void*, size_t> m_Live;
    std::vector<size_t> m_Alignments;
    int m_Allocations = 0;
    int m_Deallocations = 0;
    int m_NullDeallocations = 0;
    int m_UnknownDeallocations = 0;
    int m_RequestsLeft = -1; // -1: never fail
};

// Hands out memory alternately from two regions more than 4 GiB apart, so that references
// between consecutive records span more than a 32-bit offset reaches. Releases are ignored.
class FarApartAllocator final : public memory::Allocator
{
public:
    static constexpr size_t kRegionSize = size_t(1) << 20;
    static constexpr size_t kDistance = size_t(5) << 30;

    FarApartAllocator();
    ~FarApartAllocator();
    FarApartAllocator(const FarApartAllocator&) = delete;
    FarApartAllocator& operator=(const FarApartAllocator&) = delete;

    // False when the address space could not be reserved.
    bool IsReady() const { return m_Base != nullptr; }

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

private:
    uint8_t* m_Base = nullptr;
    size_t m_Used[2] = {0, 0};
    int m_Next = 0;
};
}
