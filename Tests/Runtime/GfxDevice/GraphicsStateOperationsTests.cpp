/*
 * Checks that state values are resolved against a property sheet before they reach the device. A
 * value is either a literal, marked by index -1, or a property looked up by index; a colour can
 * also come whole from one vector property. The tests apply such values and read the resulting
 * state back from the device, except for the clear, which is checked by its GL calls.
 */
#include <array>
#include <cstring>
#include <map>

#include "FakeShaderProperties.h"
#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/GraphicsStateOperations.h"

namespace
{
ShaderFloatValue Literal(float value)
{
    return ShaderFloatValue{value, -1};
}

// The 123 is a decoy: it shows up in a result only if the literal is used instead of the property.
ShaderFloatValue Property(int index)
{
    return ShaderFloatValue{123.0f, index};
}

ShaderColorValue LiteralColor(float r, float g, float b, float a)
{
    return ShaderColorValue{{Literal(r), Literal(g), Literal(b), Literal(a)}, -1};
}

class GraphicsStateOperationTests : public RecordedDeviceTest
{
protected:
    FakeShaderProperties sheet;
};

TEST_F(GraphicsStateOperationTests, LiteralAlphaReferenceIgnoresTheSheet)
{
    // An entry under -1 would be found if a literal were looked up in the sheet, and the reference
    // would read 9.
    sheet.floats[-1] = 9.0f;
    GfxBlendState desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.srcBlend = desc.srcBlendAlpha = kBlendOne;
    ApplyBlendState(device->CreateBlendState(desc), Literal(0.5f), sheet);
    EXPECT_EQ(0.5f, device->GetAlphaTestReference());
    sheet.floats[3] = 0.75f;
    ApplyBlendState(device->CreateBlendState(desc), Property(3), sheet);
    EXPECT_EQ(0.75f, device->GetAlphaTestReference());
}

TEST_F(GraphicsStateOperationTests, MissingPropertiesReadAsZero)
{
    // The sheet has no property 77, so the density becomes 0 and not the 123 stored beside the
    // index.
    ApplyFog(kFogExp, Literal(1.0f), Literal(50.0f), Property(77), LiteralColor(1, 0.5f, 0, 1), sheet);
    const GfxFogParams& fog = device->GetFogParams();
    EXPECT_EQ(kFogExp, fog.mode);
    EXPECT_EQ(0.0f, fog.density);
    EXPECT_EQ(50.0f, fog.end);
    EXPECT_EQ(0.5f, fog.color[1]);
}

TEST_F(GraphicsStateOperationTests, AVectorPropertyGivesTheWholeColour)
{
    sheet.vectors[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    sheet.floats[5] = 0.25f;
    ShaderColorValue fromVector = LiteralColor(9, 9, 9, 9);
    // With a vector index set, the four literal nines are ignored. The other colour has no vector
    // index, so it is resolved one component at a time.
    fromVector.vectorPropertyIndex = 4;
    ShaderColorValue perComponent = LiteralColor(1, 1, 1, 1);
    perComponent.components[1] = Property(5);
    ApplyMaterial(perComponent, fromVector, perComponent, perComponent, Literal(0.5f), sheet);
    const GfxDeviceGLES20::FixedFunctionState& ff = device->GetFixedFunctionState();
    EXPECT_EQ(0.2f, ff.matDiffuse[1]);
    EXPECT_EQ(0.4f, ff.matDiffuse[3]);
    EXPECT_EQ(0.25f, ff.matAmbient[1]);
    // The shininess is scaled by 128: 0.5 gives 64.
    EXPECT_EQ(64.0f, ff.matShininess);

    ShaderColorValue missing = LiteralColor(1, 1, 1, 1);
    // A vector index without an entry gives zeros and does not fall back to the literal ones.
    missing.vectorPropertyIndex = 8;
    ApplyColor(missing, sheet);
    EXPECT_EQ(0.0f, ff.color[0]);
}

TEST_F(GraphicsStateOperationTests, ClearCurrentTargetClearsThroughTheDevice)
{
    const float color[4] = {0, 0, 0, 1};
    // The device's first clear learns the screen; the clear itself follows.
    device->Clear(0, color, 1.0f, 0);
    gl.ClearCalls();
    // Only the stencil is asked for, so no colour or depth value is set.
    ClearCurrentTarget(kGfxClearStencil, color, 1.0f, 2);
    EXPECT_EQ((std::vector<std::string>{Call("glClearStencil", 2), Call("glClear", GLbitfield(GL_STENCIL_BUFFER_BIT))}),
              calls());
}
}
