/*
 * Checks how lights are chosen for one renderer node and how that choice reaches the shader
 * constants. A test adds light records by hand, runs the selection into a byte buffer and reads
 * the result as a block laid over that buffer, whose indices point back into the record list. The
 * constant tests pass the block and the same record list to the setup functions and read the
 * values back from a Mesa device. The next selection clears and refills the buffer, so a block has
 * to be checked before another is made.
 */
#include <cmath>
#include <vector>

#include "LightFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Active lights made by hand, one record per light, and one renderer node at the origin.
class ForwardLightSelection : public LightFixture
{
protected:
    // The node has an identity matrix, so its local and world bounds are the same box around the
    // origin. A test that needs another position moves worldAABB afterwards.
    void SetUp() override
    {
        LightFixture::SetUp();
        node.worldMatrix.SetIdentity();
        node.worldAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
        node.localAABB = node.worldAABB;
    }

    // A light of the intensity at the node's centre, so that its importance is its intensity.
    Light& AddRecord(LightType type, float intensity, LightRenderMode renderMode = kLightRenderModeAuto)
    {
        Light& light = MakeLight(type);
        light.SetIntensity(intensity);
        light.SetRenderMode(renderMode);
        // The record reference is valid only until the array grows again, so it is filled in at
        // once. The caller gets the Light instead, which stays valid when more records are added.
        ActiveLight& record = active.lights.push_back(ActiveLight());
        record.light = &light;
        record.lightType = type;
        // The type and the render mode are held both in the light and in its record, and the two
        // copies have to agree.
        record.renderMode = renderMode;
        record.cullingMask = light.GetCullingMask();
        record.fade = 1.0f;
        // The index of the record just added: the third call appends 2. The list keeps the order
        // of the calls, so any sorting seen in a result was done by the selection.
        indices.push_back(static_cast<int>(active.lights.size()) - 1);
        return light;
    }

    // Runs the selection over the records added so far. The returned reference points into buffer,
    // so the next call overwrites what it refers to.
    const ForwardLightsBlock& Select(const ForwardLightsInput& input)
    {
        // The block is read from the start of the buffer, so bytes of an earlier selection must
        // not stay in front of it.
        buffer.clear();
        SelectForwardLights(buffer, indices.data(), static_cast<int>(indices.size()), active, node, input);
        const ForwardLightsBlock& block = *reinterpret_cast<const ForwardLightsBlock*>(buffer.data());
        // The size that the block computes from its own counts must match the bytes written, which
        // catches a missing index as well as trailing data.
        EXPECT_EQ(buffer.size(), block.GetTotalSize());
        return block;
    }
    // Turns the leading addLightCount indices of the block back into lights, in block order, so
    // that tests can compare lights and not positions. The main light is reported apart, in
    // mainLight.
    std::vector<const Light*> PixelLights(const ForwardLightsBlock& block) const
    {
        std::vector<const Light*> lights;
        for (int i = 0; i < block.addLightCount; ++i)
            lights.push_back(active.lights[block.GetLights()[i]].light);
        return lights;
    }
    // The vertex lights follow the additive ones in the same index array, hence the offset by
    // addLightCount. With two additive lights the first vertex light is entry 2.
    std::vector<const Light*> VertexLights(const ForwardLightsBlock& block) const
    {
        std::vector<const Light*> lights;
        for (int i = 0; i < block.vertexLightCount; ++i)
            lights.push_back(active.lights[block.GetLights()[block.addLightCount + i]].light);
        return lights;
    }
    static ForwardLightsInput Input(int maxPixelLights)
    {
        ForwardLightsInput input;
        input.maxPixelLights = maxPixelLights;
        input.ambient = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
        return input;
    }
    // The array holds the red, green and blue value of one coefficient after another, so entries
    // from 3 on belong to the directional bands, and these must be exactly zero. The constant band
    // of a grey ambient of 0.2 is 0.2 * 3.5449077 = 0.70898, where the factor is 2 * sqrt(pi).
    static bool OnlyAmbientInSH(const ForwardLightsBlock& block)
    {
        for (int i = 3; i < kSHFloatCount; ++i)
            if (block.sh[i] != 0.0f)
                return false;
        return std::fabs(block.sh[0] - 0.2f * 3.5449077f) < 1e-6f;
    }

    ActiveLights active;
    // Indices into active.lights that are offered to the selection. Clearing one list without the
    // other would leave indices to records that are gone.
    std::vector<int> indices;
    VisibleNode node;
    dynamic_array<uint8_t> buffer{kMemTempAlloc};
};

TEST_F(ForwardLightSelection, TheLastAutomaticPixelLightBlendsIntoTheFirstVertexLight)
{
    // The intensities are added as 1, 3, 2, so the expected order 3, 2, 1 can only come from
    // sorting.
    Light& one = AddRecord(kLightPoint, 1.0f);
    Light& three = AddRecord(kLightPoint, 3.0f);
    Light& two = AddRecord(kLightPoint, 2.0f);
    const ForwardLightsBlock& block = Select(Input(2));
    EXPECT_EQ(PixelLights(block), (std::vector<const Light*>{&three, &two}));
    // The light of intensity 2 is in both lists: it is the last pixel light and also takes the
    // first vertex slot, which carries the rest of its brightness.
    EXPECT_EQ(VertexLights(block), (std::vector<const Light*>{&two, &one}));
    // About 0.49975 of that light is drawn per pixel, which leaves 0.50025 for its vertex slot.
    // The vertex list has two entries out of four, so its last light is not faded.
    EXPECT_NEAR(block.lastAddLightBlend, 1.0f / 2.001f, 1e-6f);
    EXPECT_EQ(block.lastVertexLightBlend, 1.0f);
    EXPECT_EQ(block.mainLight, -1);
}

TEST_F(ForwardLightSelection, RenderModesOverrideThePixelLightLimit)
{
    Light& important = AddRecord(kLightPoint, 0.1f, kLightRenderModeImportant);
    Light& notImportant = AddRecord(kLightPoint, 5.0f, kLightRenderModeNotImportant);
    // With a limit of 0 an automatic light would get no pixel pass, yet the important one still
    // does, although it is 50 times weaker than the other.
    const ForwardLightsBlock& block = Select(Input(0));
    EXPECT_EQ(PixelLights(block), (std::vector<const Light*>{&important}));
    EXPECT_EQ(VertexLights(block), (std::vector<const Light*>{&notImportant}));

    // Without an additive pass even an important light falls back to the vertex list, whatever the
    // limit. It still comes before the stronger light, so the render mode ranks above the
    // intensity.
    ForwardLightsInput noAdd = Input(4);
    noAdd.noAdditivePass = true;
    const ForwardLightsBlock& withoutAdd = Select(noAdd);
    EXPECT_EQ(withoutAdd.addLightCount, 0);
    EXPECT_EQ(VertexLights(withoutAdd), (std::vector<const Light*>{&important, &notImportant}));
}

TEST_F(ForwardLightSelection, AFifthVertexLightAndSpareDirectionalLightsGoIntoTheSH)
{
    // Intensities 5, 4, 3 and 2 fill the four vertex slots; the light of 0.5 added next is the one
    // left over for the SH.
    for (int i = 0; i < 4; ++i)
        AddRecord(kLightPoint, 5.0f - i);
    AddRecord(kLightPoint, 0.5f);
    const ForwardLightsBlock& five = Select(Input(0));
    EXPECT_EQ(five.vertexLightCount, 4);
    EXPECT_FALSE(OnlyAmbientInSH(five));

    // Both lists are emptied together, and the block called five is not used after this point
    // because its buffer is about to be rewritten.
    active.Clear();
    indices.clear();
    AddRecord(kLightDirectional, 1.0f);
    const ForwardLightsBlock& directional = Select(Input(0));
    EXPECT_EQ(directional.mainLight, 0) << "the first directional light of the sorted list becomes main";
    // The second directional light finds the main slot taken. It gets no vertex slot even though
    // all four are free, and shows up in the SH instead.
    AddRecord(kLightDirectional, 0.5f);
    const ForwardLightsBlock& two = Select(Input(0));
    EXPECT_EQ(two.mainLight, 0);
    EXPECT_EQ(two.vertexLightCount, 0);
    EXPECT_FALSE(OnlyAmbientInSH(two));
}

TEST_F(ForwardLightSelection, LightmappedRenderersGetNoVertexOrSHLights)
{
    for (int i = 0; i < 6; ++i)
        AddRecord(kLightPoint, 1.0f + i);
    AddRecord(kLightDirectional, 0.5f);
    // The limit of 1 leaves five point lights over. For a lightmapped renderer they are dropped
    // and not moved to the vertex list or the SH.
    ForwardLightsInput input = Input(1);
    input.lightmapped = true;
    const ForwardLightsBlock& block = Select(input);
    EXPECT_EQ(block.vertexLightCount, 0);
    EXPECT_EQ(block.addLightCount, 1);
    EXPECT_TRUE(OnlyAmbientInSH(block));
}

TEST_F(ForwardLightSelection, OffscreenLightsAreLeftOutUnlessVertexLit)
{
    AddRecord(kLightPoint, 1.0f);
    AddRecord(kLightPoint, 2.0f);
    // Both lights would fit the limit of 4, so a count of 1 shows that the flag removed the second
    // one.
    active.lights[1].isOffscreen = true;
    EXPECT_EQ(Select(Input(4)).addLightCount, 1);

    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are shared by the whole process, so the old value is kept and put back at
    // the end of the test.
    const int savedMaxLights = caps.maxLights;
    caps.maxLights = 8;
    ForwardLightsInput vertexLit = Input(4);
    // In vertex lit mode the pixel limit plays no part: both lights are counted as vertex lights,
    // the offscreen one included.
    vertexLit.vertexLit = true;
    const ForwardLightsBlock& block = Select(vertexLit);
    EXPECT_EQ(block.addLightCount, 0);
    EXPECT_EQ(block.vertexLightCount, 2);
    caps.maxLights = savedMaxLights;
}

TEST_F(ForwardLightSelection, VertexLitSelectionIsLimitedByTheDevice)
{
    for (int i = 0; i < 10; ++i)
        AddRecord(kLightPoint, 1.0f + i);
    GraphicsCaps& caps = GetGraphicsCaps();
    const int savedMaxLights = caps.maxLights;
    const struct
    {
        // The result is the smaller of the device limit and 8, so a device with 16 lights still
        // gets 8.
        int deviceLights, selected;
    } cases[] = {{4, 4}, {8, 8}, {16, 8}};
    for (const auto& c : cases)
    {
        caps.maxLights = c.deviceLights;
        buffer.clear();
        SelectVertexLitLights(buffer, indices.data(), static_cast<int>(indices.size()), active, node);
        // The output is a count followed by that many record indices, each an int32. For a limit
        // of 4 that is 4 * (1 + 4) = 20 bytes.
        const int32_t* const data = reinterpret_cast<const int32_t*>(buffer.data());
        ASSERT_EQ(data[0], c.selected);
        EXPECT_EQ(buffer.size(), sizeof(int32_t) * (1 + c.selected));
        // Intensities 8, 9 and 10 are all stored as 8, so three lights tie for first place and the
        // test checks the intensity, not the index.
        EXPECT_EQ(active.lights[data[1]].light->GetIntensity(), 8.0f) << "most important first (intensity is clamped to 8)";
    }
    caps.maxLights = savedMaxLights;
}

TEST_F(ForwardLightSelection, AmbientAloneFillsTheFirstCoefficient)
{
    const ForwardLightsBlock& block = Select(Input(4));
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(block.sh[channel], 0.708982f, 1e-6f);
    EXPECT_TRUE(OnlyAmbientInSH(block));
}

TEST_F(ForwardLightSelection, APointLightAtTheCentreAddsOnlyToTheFirstCoefficient)
{
    // The function takes the light itself, so no record is needed. It adds to the array, which
    // therefore has to start at zero.
    Light& light = MakeLight(kLightPoint);
    float sh[kSHFloatCount] = {};
    AddLightToSH(node, light, sh, 1.0f);
    // A light at the node's centre has no direction to the node, so it can only raise the constant
    // band. A white light raises the channels equally.
    EXPECT_GT(sh[0], 0.0f);
    EXPECT_EQ(sh[0], sh[1]);
    for (int i = 3; i < kSHFloatCount; ++i)
        EXPECT_EQ(sh[i], 0.0f) << i;

    Light& directional = MakeLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), LookRotation(Vector3f(0.0f, -1.0f, 0.0f)));
    float fromAbove[kSHFloatCount] = {};
    AddLightToSH(node, directional, fromAbove, 1.0f);
    // Towards the light is +y: the y band (-0.488603 y) is negative.
    EXPECT_LT(fromAbove[3], 0.0f);
    EXPECT_NEAR(fromAbove[9], 0.0f, 1e-6f);
}

// A renderer lit by light probes; it keeps its probe cell.
class ProbeLitRenderer : public BaseRenderer
{
public:
    // The type is a parameter because the selection treats intermediate renderers differently.
    explicit ProbeLitRenderer(RendererType type = kRendererMesh) : BaseRenderer(type) {}
    void Render(int, const VertexChannelBindings&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return PPtr<Tamso::Material>(); }
    bool GetUseLightProbes() const override { return true; }
    int GetLastLightProbeCell() const override { return cell; }
    void SetLastLightProbeCell(int value) override { cell = value; }

    // The selection stores the index of the tetrahedron it found here through
    // SetLastLightProbeCell; -1 stands until then.
    int cell = -1;
};

TEST_F(ForwardLightSelection, ProbeLitRenderersAddTheInterpolatedProbesToTheSH)
{
    LightProbes& probes = static_cast<LightProbes&>(Track(*Object::Produce(ClassID(LightProbes), 0, kMemBaseObject, kCreateObjectDefault)));
    dynamic_array<LightProbeVector> positions(kMemTempAlloc);
    dynamic_array<LightProbeCoefficients> sets(kMemTempAlloc);
    for (const Vector3f& p : {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0)})
    {
        positions.push_back(LightProbeVector{p.x, p.y, p.z});
        LightProbeCoefficients set;
        // The position has already been pushed, so size() counts from 1 and the four probes hold
        // 4, 8, 12 and 16.
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            set.sh[k] = 4.0f * static_cast<float>(positions.size());
        sets.push_back(set);
    }
    // One cell over the four probes. The origin is its last corner, so with identity rows the
    // weights of the first three corners are x, y and z, and the last gets 1 - x - y - z.
    Tetrahedron cell{{0, 1, 2, 3}, {0, 0, 0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
    dynamic_array<Tetrahedron> cells(kMemTempAlloc);
    cells.push_back(cell);
    probes.SetBakedData(positions, sets, cells, positions);
    LightmapSettings& settings =
        static_cast<LightmapSettings&>(Track(*Object::Produce(ClassID(LightmapSettings), 0, kMemBaseObject, kCreateObjectDefault)));
    settings.SetLightProbes(&probes);
    // The selection reaches the probes through this global slot, which is why it is set back to
    // null at the end.
    SetManagerPtrInContext(kLightmapSettingsSlot, &settings);

    // At (0.25, 0.25, 0.25) the four weights are equal. The node's matrix still sits at the
    // origin, where the result would be 16, so the expected 10 also shows that the centre of the
    // bounds is sampled.
    node.worldAABB = AABB(Vector3f(0.25f, 0.25f, 0.25f), Vector3f(0.1f, 0.1f, 0.1f));
    ProbeLitRenderer renderer;
    node.renderer = &renderer;
    ForwardLightsInput input = Input(4);
    // Black ambient leaves the probes as the sole source of the SH.
    input.ambient = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    const ForwardLightsBlock& block = Select(input);
    for (int k = 0; k < kSHFloatCount; ++k)
        EXPECT_NEAR(block.sh[k], 10.0f, 1e-4f) << k;  // (4 + 8 + 12 + 16) / 4
    EXPECT_EQ(renderer.cell, 0);

    ProbeLitRenderer intermediate(kRendererIntermediate);
    node.renderer = &intermediate;
    EXPECT_EQ(Select(input).sh[0], 0.0f) << "intermediate renderers are not probe lit";
    SetManagerPtrInContext(kLightmapSettingsSlot, nullptr);
}

// Adds a device to the selection fixture. As a member it is built before SetUp runs and destroyed
// after TearDown.
class ForwardLightConstants : public ForwardLightSelection
{
protected:
    ScopedMesaDevice device;
};

TEST_F(ForwardLightConstants, AmbientShowsAsTheConstantTermOfEachChannel)
{
    const ForwardLightsBlock& block = Select(Input(4));
    SetupForwardBaseLights(*device, block, active);
    for (const char* name : {"tamso_SHAr", "tamso_SHAg", "tamso_SHAb"})
    {
        // The linear terms are in x, y and z and the constant term is in w. The upload undoes the
        // scaling of the block: 0.70898 * 0.2820948 = 0.2.
        const Vector4f a = device.Vector(name);
        EXPECT_NEAR(a.w, 0.2f, 1e-6f) << name;
        EXPECT_EQ(a.x, 0.0f);
    }
    EXPECT_EQ(device.Vector("tamso_SHC").w, 1.0f);
}

TEST_F(ForwardLightConstants, WithoutMainLightTheBasePassSeesNoLightColour)
{
    // Starting from the point keyword makes the switch to the directional one visible.
    GetActiveShaderKeywords().Enable(kKeywordPoint);
    const Light& light = AddRecord(kLightDirectional, 1.0f);
    // The blend scales the colour, alpha included: 1 * 0.5. It also leaves a colour behind that
    // the base pass below has to overwrite with black.
    SetupForwardAddLight(*device, light, 0.5f);
    EXPECT_EQ(device.Vector("_LightColor0"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));

    active.Clear();
    indices.clear();
    const ForwardLightsBlock& block = Select(Input(4));
    ASSERT_EQ(block.mainLight, -1);
    SetupForwardBaseLights(*device, block, active);
    EXPECT_EQ(device.Vector("_LightColor0"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(kKeywordDirectional)) << "the keyword bits are left as they were";
}

TEST_F(ForwardLightConstants, TheMainLightSetsDirectionColourAndKeyword)
{
    Light& light = AddRecord(kLightDirectional, 2.0f);
    light.GetGameObject()->GetTransform()->SetRotation(LookRotation(Vector3f(0.0f, -1.0f, 0.0f)));
    // AddRecord does not fill in these summary fields of the list, so they are set by hand.
    active.hasMainLight = true;
    active.numDirLights = 1;
    const ForwardLightsBlock& block = Select(Input(4));
    ASSERT_EQ(block.mainLight, 0);
    SetupForwardBaseLights(*device, block, active);
    const Vector4f position = device.Vector("_WorldSpaceLightPos0");
    // The light shines along -y, and the constant holds the direction towards the light, hence +y.
    // A w of 0 marks a direction, not a point.
    EXPECT_NEAR(position.y, 1.0f, 1e-6f);
    EXPECT_EQ(position.w, 0.0f);
    EXPECT_EQ(device.Vector("_LightColor0"), Vector4f(2.0f, 2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(kKeywordDirectional));
    EXPECT_FALSE(GetActiveShaderKeywords().IsEnabled(kKeywordPoint));
}

TEST_F(ForwardLightConstants, VertexLightsFillTheFourLightVectorsAndTheKeyword)
{
    Light& one = AddRecord(kLightPoint, 1.0f);
    Light& three = AddRecord(kLightPoint, 3.0f);
    AddRecord(kLightPoint, 2.0f);
    one.GetGameObject()->GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    // The light of intensity 2 keeps its default range, so the two slots get different
    // attenuations: 25 / (10 * 10) = 0.25 and 25 / (5 * 5) = 1.
    one.SetRange(5.0f);
    const ForwardLightsBlock& block = Select(Input(2));
    ASSERT_EQ(block.vertexLightCount, 2);
    SetupForwardBaseLights(*device, block, active);
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(kKeywordVertexLightOn));
    // Slot 0 is the last pixel light at 1 - pixel fade, slot 1 the light of intensity 1; the
    // unused slots are black with attenuation 1.
    const float fade = 1.0f / 2.001f;
    // The colour is the intensity times 2 times the weight, here 2 * 2 * 0.50025 = 2.001. Slot 1
    // has full weight and gives 1 * 2 * 1.
    EXPECT_NEAR(device.Vector("tamso_LightColor0").x, 2.0f * 2.0f * (1.0f - fade), 1e-5f);
    EXPECT_NEAR(device.Vector("tamso_LightColor1").x, 2.0f, 1e-6f);
    EXPECT_EQ(device.Vector("tamso_LightColor2"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    const Vector4f atten = device.Vector("tamso_4LightAtten0");
    EXPECT_NEAR(atten.x, 0.25f, 1e-6f);
    EXPECT_NEAR(atten.y, 1.0f, 1e-6f);
    EXPECT_EQ(atten.z, 1.0f);
    EXPECT_EQ(atten.w, 1.0f);

    active.Clear();
    indices.clear();
    AddRecord(kLightDirectional, 1.0f);
    // A lone directional light becomes the main light, so there are no vertex lights and the
    // keyword of the earlier setup must be switched off.
    SetupForwardBaseLights(*device, Select(Input(4)), active);
    EXPECT_FALSE(GetActiveShaderKeywords().IsEnabled(kKeywordVertexLightOn));
    (void)three;
}

TEST_F(ForwardLightConstants, ScriptVertexLightsSkipNullsAndHalveTheAmbient)
{
    Light& white = MakeLight(kLightPoint);
    white.SetIntensity(2.0f);
    Light& red = MakeLight(kLightPoint);
    red.SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    dynamic_array<Light*> lights(kMemTempAlloc);
    lights.push_back(&white);
    lights.push_back(nullptr);
    lights.push_back(&red);
    // The null entry does not use up a slot: red, third in the list, lands in slot 1, and slot 2
    // is black. Colours are not doubled here, unlike in the four light vectors of the base pass.
    SetupVertexLights(lights);
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0), Vector4f(2.0f, 2.0f, 2.0f, 2.0f));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 1), Vector4f(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 2), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightModelAmbient), Vector4f(0.1f, 0.1f, 0.1f, 1.0f));
}

TEST_F(ForwardLightConstants, VertexLitPassesWeightEachLightByItsFade)
{
    AddRecord(kLightPoint, 1.0f);
    AddRecord(kLightPoint, 1.0f);
    active.lights[1].fade = 0.25f;
    // The slots follow this order and not the record order, so slot 0 gets record 1 with its fade
    // of 0.25.
    const int32_t order[2] = {1, 0};
    SetupVertexLightsFromActive(*device, 2, order, active);
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0).x, 0.25f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 1).x, 1.0f);
}

TEST_F(ForwardLightConstants, ScissorFollowsTheLightRectInPixels)
{
    device->SetViewport(0, 0, 16, 16);
    // The light rect is a fraction of the viewport rect: x is 0.25 * 100 = 25, the width 0.5 * 100
    // = 50 and the height 0.25 * 40 = 10.
    SetLightScissorRect(*device, Rectf(0.25f, 0.5f, 0.5f, 0.25f), Rectf(10.0f, 20.0f, 100.0f, 40.0f), true);
    int rect[4];
    device->GetScissorRect(rect);
    EXPECT_TRUE(device->IsScissorEnabled());
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{25, 738, 50, 10}));
    // The flag is the state to return to; false switches the scissor test off again.
    RestoreScissor(*device, false, rect);
    EXPECT_FALSE(device->IsScissorEnabled());
}
}
