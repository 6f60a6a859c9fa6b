/*
 * Supplies what kernel tests compare against: plain reference arithmetic, repeatable random inputs
 * and an output buffer that reveals writes past its end. A test typically fills inputs from the
 * generator, computes the expected result with the reference functions, and compares it bit for
 * bit with the kernel's output. Float addition is not associative, so the grouping in the
 * reference formulas is part of what is being tested.
 */
#pragma once

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"

// Reference arithmetic for the kernel tests, written out in the contracted order of additions.
namespace Reference
{
// The parentheses fix the sum as ((0 + 1) + 2) + 3 over the inner index; regrouping them can
// change the last bits.
inline Matrix4x4f Multiply(const Matrix4x4f& l, const Matrix4x4f& r)
{
    Matrix4x4f out;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            out.Get(row, c) = ((l.Get(row, 0) * r.Get(0, c) + l.Get(row, 1) * r.Get(1, c)) + l.Get(row, 2) * r.Get(2, c)) +
                              l.Get(row, 3) * r.Get(3, c);
    return out;
}

// Translation first.
inline void PointTranslationFirst(const Matrix4x4f& m, const float* p, float* out)
{
    // Row 3 is never read, so there is no division by w.
    for (int row = 0; row < 3; ++row)
        out[row] = ((m.Get(row, 3) + m.Get(row, 0) * p[0]) + m.Get(row, 1) * p[1]) + m.Get(row, 2) * p[2];
}

// Translation last.
inline void PointTranslationLast(const Matrix4x4f& m, const float* p, float* out)
{
    for (int row = 0; row < 3; ++row)
        out[row] = ((m.Get(row, 0) * p[0] + m.Get(row, 1) * p[1]) + m.Get(row, 2) * p[2]) + m.Get(row, 3);
}

inline void Direction(const Matrix4x4f& m, const float* d, float* out)
{
    // Column 3 is left out, so a translation has no effect on a direction.
    for (int row = 0; row < 3; ++row)
        out[row] = (m.Get(row, 0) * d[0] + m.Get(row, 1) * d[1]) + m.Get(row, 2) * d[2];
}
}

// Deterministic pseudo-random values for kernel inputs.
class KernelRandom
{
public:
    // The fixed default seed makes each new generator repeat the same sequence, so a failure can
    // be reproduced.
    explicit KernelRandom(unsigned seed = 1234) : m_Engine(seed) {}

    float Value(float range = 10.0f) { return std::uniform_real_distribution<float>(-range, range)(m_Engine); }
    // Both bounds of the distribution are inclusive, hence count - 1; count must be at least 1.
    int Index(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_Engine); }

    Matrix4x4f MatrixValue()
    {
        Matrix4x4f m;
        for (float& v : m.m_Data)
            v = Value();
        return m;
    }

    void Fill(float* data, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            data[i] = Value();
    }

private:
    std::mt19937 m_Engine;
};

// An output buffer with guard bytes after the region a kernel may write.
class GuardedOutput
{
public:
    static constexpr unsigned char kGuard = 0xCD;
    static constexpr size_t kGuardSize = 32;

    // The whole buffer starts as guard bytes, including the part the kernel should fill.
    explicit GuardedOutput(size_t size) : m_Size(size), m_Bytes(size + kGuardSize, kGuard) {}

    void* Data() { return m_Bytes.data(); }
    const unsigned char* Bytes() const { return m_Bytes.data(); }
    bool GuardIntact() const
    {
        // With a size of 12 the buffer holds 44 bytes, and bytes 12 to 43 are checked.
        for (size_t i = m_Size; i < m_Bytes.size(); ++i)
            if (m_Bytes[i] != kGuard)
                return false;
        return true;
    }
    bool Equals(const std::vector<unsigned char>& expected) const
    {
        // The size test comes first so that memcmp never reads beyond the expected bytes.
        return expected.size() == m_Size && std::memcmp(expected.data(), m_Bytes.data(), m_Size) == 0;
    }

private:
    size_t m_Size;
    std::vector<unsigned char> m_Bytes;
};

// The size is in bytes, not in elements of T.
template<class T>
inline void AppendBytes(std::vector<unsigned char>& bytes, const T* data, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + size);
}
