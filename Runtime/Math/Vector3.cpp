/*
 * Defines the shared Vector3f constants; constinit sets them before dynamic initializers elsewhere
 * could read them.
 */
#include "Runtime/Math/Vector3.h"

#include <limits>

constinit const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
constinit const Vector3f Vector3f::infinityVec(std::numeric_limits<float>::infinity(),
                                              std::numeric_limits<float>::infinity(),
                                              std::numeric_limits<float>::infinity());
