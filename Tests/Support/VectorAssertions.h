#pragma once

#include <gtest/gtest.h>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Component by component within a tolerance; a failure names the component.
inline void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

inline void ExpectNear(const Quaternionf& actual, const Quaternionf& expected, float tolerance = 1e-6f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}
