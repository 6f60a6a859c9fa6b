#pragma once

#include "Runtime/Math/Matrix4x4.h"

// A fixed stack of 16 matrices whose top is entry depth - 1. A new stack has depth 1 and every
// entry is the identity. Push writes the top entry and then deepens the stack, so right after a
// push the top is the untouched entry above; Pop brings the pushed matrix back to the top.
class MatrixStack
{
public:
    static constexpr int kMaxDepth = 16;

    MatrixStack();

    // Stores the matrix and deepens the stack; at full depth logs an error and stores nothing.
    void Push(const Matrix4x4f& matrix);
    // Drops the most recent push; at depth 1 logs an error and changes nothing.
    void Pop();
    const Matrix4x4f& GetTop() const { return m_Entries[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Entries[kMaxDepth];
    int m_Depth = 1;
};
