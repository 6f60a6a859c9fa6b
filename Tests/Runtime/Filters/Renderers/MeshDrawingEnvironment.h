#pragma once

#include <gtest/gtest.h>

#include "Support/ObjectModelStartup.h"

// The scene, texture, shader, mesh, camera, renderer and LOD group classes of the drawing suites.
void SupplyMeshDrawingClasses();

// The object model with the drawing classes and the extra ones, the message handler and the
// device's built-in parameter names.
class MeshDrawingEnvironment : public testing::Environment
{
public:
    explicit MeshDrawingEnvironment(TestSupport::ClassSupply extraClasses = nullptr) : m_ExtraClasses(extraClasses) {}
    void SetUp() override;
    void TearDown() override;

private:
    TestSupport::ClassSupply m_ExtraClasses;
};
