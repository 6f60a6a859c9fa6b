/*
 * Draws one halo through HaloManager into a render target and reads a pixel back. The fixture
 * registers a shader under the halo shader's name, wakes the manager, makes a camera current and
 * adds a halo whose mask takes in all layers.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/ScriptMapper.h"

namespace
{
// One halo just in front of the current camera, drawn with a halo shader that writes white
// wherever its triangles fall (positions pass straight through as clip coordinates).
class HaloDrawing : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        ScriptMapper& mapper = MakeManager<ScriptMapper>(kScriptMapperSlot);
        Shader& halo = MakeShader(ColorShader("Hidden/Internal-Halo"));
        mapper.AddShader(&halo, halo.GetName());
        manager = &MakeManager<HaloManager>(kHaloManagerSlot);
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        GetRenderManager().SetCurrentCamera(&MakeCamera());
        const int handle = manager->AddHalo();
        manager->UpdateHalo(handle, Vector3f(0.0f, 0.0f, 0.9f), ColorRGBA32(255, 255, 255, 255), 0.4f, ~0u);
    }

    HaloManager* manager = nullptr;
};

TEST_F(HaloDrawing, AReplacementShaderCameraDrawsNoHalos)
{
    ClearTo(0.0f, 0.0f, 0.0f);
    // The plain draw is the control: white proves that this setup does put a halo on the pixel.
    // Black after the second clear can then be put down to the replacement shader, the one thing
    // that differs.
    CullResults plain;
    manager->RenderRenderable(plain);
    EXPECT_TRUE(Near(Read(), 255, 255, 255)) << testing::PrintToString(Read());

    ClearTo(0.0f, 0.0f, 0.0f);
    CullResults replaced;
    Shader& replacement = MakeShader(ColorShader("Test/Replacement"));
    replaced.replacementShader = &replacement;
    manager->RenderRenderable(replaced);
    EXPECT_TRUE(Near(Read(), 0, 0, 0)) << testing::PrintToString(Read());
}
}
