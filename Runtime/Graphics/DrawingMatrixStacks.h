#pragma once

#include "Runtime/Math/MatrixStack.h"

// The view, world and projection matrix stacks that the drawing calls push and pop: one of each
// for the whole process, made at program start and kept until exit.
MatrixStack& GetViewMatrixStack();
MatrixStack& GetWorldMatrixStack();
MatrixStack& GetProjectionMatrixStack();
