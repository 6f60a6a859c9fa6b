/*
 * Checks the state the GLES 2.0 device keeps for transforms, materials, lights and fog. Most of it
 * never reaches GL directly: the setters write to the fixed-function state and to the builtin
 * shader parameters, and the tests read the results back from there. Order matters in two places.
 * Setting the view matrix resets the world matrix and fixes the view-projection product, and
 * lights are converted to eye space with the view that is current when they are set.
 */
#include <cstring>

#include "GfxDeviceTestFixture.h"

namespace
{
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Compares with the tolerance of EXPECT_FLOAT_EQ, since products of matrices may differ in the
// last bits, and names the element that failed.
void ExpectMatrixEq(const Matrix4x4f& expected, const Matrix4x4f& actual)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], actual[i]) << "element " << i;
}

using TransformTests = RecordedDeviceTest;

// The world matrix has to be set after the view, because a new view discards it: the translation
// by 5 leaves no trace. The second half checks the product, where (0, 2, -3) and (1, 0, 0) add up
// to (1, 2, -3).
TEST_F(TransformTests, SettingTheViewResetsTheWorldMatrix)
{
    device->SetWorldMatrix(Translation(5, 0, 0).GetPtr());
    const Matrix4x4f view = Translation(0, 2, -3);
    device->SetViewMatrix(view.GetPtr());
    Matrix4x4f worldView;
    device->GetWorldViewMatrix(worldView);
    ExpectMatrixEq(view, worldView);
    EXPECT_TRUE(device->GetWorldMatrix().IsIdentity());

    device->SetWorldMatrix(Translation(1, 0, 0).GetPtr());
    device->GetWorldViewMatrix(worldView);
    ExpectMatrixEq(Translation(1, 2, -3), worldView);
    EXPECT_TRUE(calls().empty());  // nothing here calls GL
}

// The product is computed inside SetViewMatrix, so the projection must be set first. A later
// projection updates its own parameter but leaves the product as it was until the view is set
// again.
TEST_F(TransformTests, ViewProjectionUsesTheProjectionCurrentWhenTheViewIsSet)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    device->SetProjectionMatrix(projection);
    const Matrix4x4f view = Translation(0, 0, -10);
    device->SetViewMatrix(view.GetPtr());
    // The order is projection * view, so a point is taken to eye space first and projected after
    // that.
    Matrix4x4f expected = projection;
    expected.MultiplyInPlace(view);
    // A reference and not a copy, so the checks after the second projection see the current
    // values.
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    ExpectMatrixEq(expected, values.GetMatrixParam(kShaderMatViewProj));

    Matrix4x4f ortho;
    ortho.SetOrtho(-1, 1, -1, 1, 0, 1);
    device->SetProjectionMatrix(ortho);
    ExpectMatrixEq(ortho, values.GetMatrixParam(kShaderMatProj));
    ExpectMatrixEq(ortho, device->GetDeviceProjectionMatrix());
    ExpectMatrixEq(expected, values.GetMatrixParam(kShaderMatViewProj));
}

// The uniform-scale bit selects normalization mode 1. The odd-negative-scale bit means the matrix
// mirrors, which reverses the winding of triangles, so the front face is switched to GL_CCW.
TEST_F(TransformTests, WorldMatrixAndTypeSetsTheNormalizationAndMirroring)
{
    device->SetWorldMatrixAndType(Translation(0, 1, 0).GetPtr(), TransformTypeUniformScale | TransformTypeOddNegativeScale);
    EXPECT_EQ(1, device->GetNormalizationMode());
    EXPECT_EQ(std::vector<std::string>{Call("glFrontFace", GL_CCW)}, calls());
    EXPECT_FLOAT_EQ(1.0f, device->GetWorldMatrix().Get(1, 3));
}

// One input and the value expected in the state. The input is limited to 0..1 and multiplied by
// 128, so 0.5 becomes 64, 2.0 becomes 128 and -1.0 becomes 0.
struct ShininessCase
{
    float given;
    float stored;
};

class ShininessTests : public RecordedDeviceTest, public testing::WithParamInterface<ShininessCase> {};

TEST_P(ShininessTests, IsClampedAndScaledTo128)
{
    // The fourth component is 0 so that the checks can show ambient and specular alpha being
    // forced to 1; diffuse keeps its own alpha of 0.7.
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.0f};
    const float diffuse[4] = {0.4f, 0.5f, 0.6f, 0.7f};
    device->SetMaterial(ambient, diffuse, ambient, ambient, GetParam().given);
    const GfxDeviceGLES20::FixedFunctionState& ff = device->GetFixedFunctionState();
    EXPECT_EQ(GetParam().stored, ff.matShininess);
    EXPECT_EQ(1.0f, ff.matAmbient[3]);
    EXPECT_EQ(1.0f, ff.matSpecular[3]);
    EXPECT_EQ(0.7f, ff.matDiffuse[3]);
    EXPECT_EQ(0.3f, ff.matEmissive[2]);
}

INSTANTIATE_TEST_SUITE_P(Values, ShininessTests,
                         testing::Values(ShininessCase{0.5f, 64.0f}, ShininessCase{2.0f, 128.0f},
                                         ShininessCase{-1.0f, 0.0f}));

class LightTests : public RecordedDeviceTest
{
protected:
    // Per-light parameters sit in consecutive slots, so light n is read at the base index plus n.
    // The result refers to the device's storage and changes with later calls.
    const Vector4f& Vec(int index) const { return device->GetBuiltinParamValues().GetVectorParam(index); }

    // Starts from zero, so attenuation and the remaining components are 0 unless a test sets them.
    // The position's w is 0 for a directional light, which keeps translations from affecting it,
    // and 1 for the others. Tests pass -1 as the spot angle for lights that have no cone.
    static VertexLightParams Light(LightType type, float range, float spotAngle)
    {
        VertexLightParams light;
        std::memset(&light, 0, sizeof(light));
        light.type = type;
        light.range = range;
        light.spotAngle = spotAngle;
        light.color[0] = light.color[3] = 1.0f;
        light.position[3] = type == kLightDirectional ? 0.0f : 1.0f;
        light.spotDirection[0] = 1.0f;
        return light;
    }
};

// A disabled light gets black as its colour and a position with z = 1 and w = 0, while the lights
// below the count keep their values.
TEST_F(LightTests, DisableLightsClearsOnlyTheLightsAboveTheCount)
{
    for (int i = 0; i < 4; ++i)
        device->SetLight(i, Light(kLightPoint, 10.0f, -1.0f));
    device->DisableLights(2);
    EXPECT_EQ(2, device->GetFixedFunctionState().lightCount);
    EXPECT_EQ(1.0f, Vec(kShaderVecLightColor0 + 1).x);
    EXPECT_EQ(0.0f, Vec(kShaderVecLightColor0 + 2).x);
    EXPECT_EQ(1.0f, Vec(kShaderVecLightPosition0 + 3).z);
    EXPECT_EQ(0.0f, Vec(kShaderVecLightPosition0 + 3).w);

    device->SetLight(3, Light(kLightPoint, 10.0f, -1.0f));
    // A count above the limit is reduced to 4, so light 3, which was just set again, has to
    // survive.
    device->DisableLights(6);
    EXPECT_EQ(4, device->GetFixedFunctionState().lightCount);
    EXPECT_EQ(1.0f, Vec(kShaderVecLightColor0 + 3).x);

    device->DisableLights(-2);  // a bad count switches every light off
    EXPECT_EQ(0, device->GetFixedFunctionState().lightCount);
    EXPECT_EQ(0.0f, Vec(kShaderVecLightColor0).x);
}

// Indices 5 and -1 are out of range. Light 0 is checked because a clamped or wrapped index could
// have written there.
TEST_F(LightTests, LightsBeyondTheFourthAreIgnored)
{
    device->SetLight(5, Light(kLightSpot, 10.0f, 30.0f));
    device->SetLight(-1, Light(kLightSpot, 10.0f, 30.0f));
    EXPECT_EQ(kLightDirectional, device->GetFixedFunctionState().lightType[0]);
    EXPECT_EQ(0.0f, Vec(kShaderVecLightColor0).x);
}

TEST_F(LightTests, SpotLightAttenuation)
{
    device->SetLight(1, Light(kLightSpot, 10.0f, 90.0f));
    const Vector4f& atten = Vec(kShaderVecLightAtten0 + 1);
    // x is the cosine of half the angle, cos 45° = 0.7071068. y is 1 / (cos 22.5° - cos 45°) = 1 /
    // 0.2167727, about 4.613126, which scales the falloff between a quarter and half of the angle.
    // w is the range squared, 10 * 10 = 100.
    EXPECT_FLOAT_EQ(0.7071068f, atten.x);
    EXPECT_FLOAT_EQ(4.613126f, atten.y);
    EXPECT_EQ(100.0f, atten.w);
    EXPECT_EQ(kLightSpot, device->GetFixedFunctionState().lightType[1]);
    const Vector4f& spot = Vec(kShaderVecSpotDirection0 + 1);
    EXPECT_EQ(-1.0f, spot.x);  // towards the light, in eye space
    EXPECT_EQ(0.0f, spot.w);
}

TEST_F(LightTests, PointAndDirectionalLightsInEyeSpace)
{
    // The view must be set before the light. It moves the point from (1, 0, 0) to (1, 0, -5), and
    // w stays 1.
    device->SetViewMatrix(Translation(0, 0, -5).GetPtr());
    VertexLightParams point = Light(kLightPoint, 10.0f, -1.0f);
    point.position[0] = 1.0f;
    point.quadAtten = 0.25f;
    device->SetLight(0, point);
    EXPECT_EQ(1.0f, Vec(kShaderVecLightPosition0).x);
    EXPECT_EQ(-5.0f, Vec(kShaderVecLightPosition0).z);
    EXPECT_EQ(1.0f, Vec(kShaderVecLightPosition0).w);
    const Vector4f& atten = Vec(kShaderVecLightAtten0);
    // Lights without a cone get -1 and 1 in the two cone slots. Their spot direction is set to a
    // fixed one with z = 1, and the x direction filled in by Light is ignored.
    EXPECT_EQ(-1.0f, atten.x);
    EXPECT_EQ(1.0f, atten.y);
    EXPECT_EQ(0.25f, atten.z);
    EXPECT_EQ(100.0f, atten.w);
    EXPECT_EQ(1.0f, Vec(kShaderVecSpotDirection0).z);

    device->SetViewMatrix(Translation(0, 0, 0).GetPtr());
    VertexLightParams directional = Light(kLightDirectional, 0.0f, -1.0f);
    directional.position[2] = 1.0f;
    device->SetLight(2, directional);
    // The direction is stored negated, pointing towards the light, so z = 1 becomes -1.
    EXPECT_EQ(-1.0f, Vec(kShaderVecLightPosition0 + 2).z);
    EXPECT_EQ(0.0f, Vec(kShaderVecLightPosition0 + 2).w);
}

// Ambient is kept twice, in the shader parameter and in the fixed-function state, and the two must
// agree.
TEST_F(LightTests, AmbientAndColour)
{
    const float ambient[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device->SetAmbient(ambient);
    EXPECT_EQ(0.5f, Vec(kShaderVecLightModelAmbient).y);
    EXPECT_EQ(0.75f, device->GetFixedFunctionState().ambient[2]);
    device->SetColor(ambient);
    EXPECT_EQ(0.25f, device->GetFixedFunctionState().color[0]);
    device->SetFFLighting(true, true, kColorMatEmission);
    EXPECT_TRUE(device->GetFixedFunctionState().lightingEnabled);
    EXPECT_EQ(kColorMatEmission, device->GetFixedFunctionState().colorMaterial);
}

using FogTests = RecordedDeviceTest;

// The unknown mode differs from the disabled one, so the first DisableFog is not taken for a
// repeat and writes its values, density 0 and start -1. After fog was enabled, disabling resets
// the density but keeps the colour.
TEST_F(FogTests, DisableAfterInvalidateTurnsTheUnsetModeOff)
{
    EXPECT_EQ(kFogUnknown, device->GetFogParams().mode);
    device->DisableFog();
    EXPECT_EQ(kFogDisabled, device->GetFogParams().mode);
    EXPECT_EQ(0.0f, device->GetFogParams().density);
    EXPECT_EQ(-1.0f, device->GetFogParams().start);

    const GfxFogParams fog = {kFogExp2, {0.1f, 0.2f, 0.3f, 1.0f}, 2.0f, 20.0f, 0.5f};
    device->EnableFog(fog);
    EXPECT_EQ(kFogExp2, device->GetFogParams().mode);
    EXPECT_EQ(20.0f, device->GetFogParams().end);
    device->DisableFog();
    device->DisableFog();
    EXPECT_EQ(0.0f, device->GetFogParams().density);
    EXPECT_EQ(0.2f, device->GetFogParams().color[1]);
}

// The view, the fog mode and the fog parameter are changed first to show that the reset overwrites
// them. The remaining checks pin the defaults: white colour, w = 1 for shininess, a zero
// environment colour up to unit 7, and -1 for a colour material that is not set.
TEST_F(FogTests, InvalidateResetsTransformsFogAndFixedFunctionBuiltins)
{
    device->SetViewMatrix(Translation(1, 2, 3).GetPtr());
    device->EnableFog(GfxFogParams{kFogLinear, {1, 1, 1, 1}, 0.0f, 1.0f, 0.0f});
    device->GetBuiltinParamValues().SetVectorParam(kShaderVecFFFogParams, Vector4f(1, 2, 3, 4));
    device->InvalidateState();
    EXPECT_TRUE(device->GetViewMatrix().IsIdentity());
    EXPECT_EQ(kFogUnknown, device->GetFogParams().mode);
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    EXPECT_EQ(0.0f, values.GetVectorParam(kShaderVecFFFogParams).x);
    EXPECT_EQ(1.0f, values.GetVectorParam(kShaderVecFFMatShininess).w);
    EXPECT_EQ(1.0f, values.GetVectorParam(kShaderVecFFColor).x);
    EXPECT_EQ(0.0f, values.GetVectorParam(kShaderVecFFTextureEnvColor0 + 7).x);
    EXPECT_EQ(-1, device->GetFixedFunctionState().colorMaterial);
}
}
