/*
 * Keeps m_Depth between 1 and kMaxDepth by refusing a push or pop that would leave that range.
 */
#include "Runtime/Math/MatrixStack.h"

#include "Runtime/Utilities/Log.h"

MatrixStack::MatrixStack()
{
    for (Matrix4x4f& entry : m_Entries)
        entry.SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    // The index is at most 14 here, so entry 15 stays the identity.
    m_Entries[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}
