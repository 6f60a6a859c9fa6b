/*
 * Defines the three matrix stacks and returns them by reference, so all callers work on the same
 * state.
 */
#include "Runtime/Graphics/DrawingMatrixStacks.h"

namespace
{
MatrixStack gViewMatrixStack;
MatrixStack gWorldMatrixStack;
MatrixStack gProjectionMatrixStack;
}

MatrixStack& GetViewMatrixStack()
{
    return gViewMatrixStack;
}

MatrixStack& GetWorldMatrixStack()
{
    return gWorldMatrixStack;
}

MatrixStack& GetProjectionMatrixStack()
{
    return gProjectionMatrixStack;
}
