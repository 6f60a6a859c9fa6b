/*
 * Prepares shader state on top of the Mesa device for each test and undoes it afterwards. Teardown
 * empties manager slots before destroying the objects in them, and closes the device last.
 */
#include "RenderSettingsFixture.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Utilities/Seam.h"

void RenderSettingsTest::SetUp()
{
    MesaDeviceFixture::SetUp();
    ShaderScript::InitShaderScript();
    GetActiveShaderKeywords() = ShaderKeywordSet();
}

void RenderSettingsTest::TearDown()
{
    for (const int slot : m_Slots)
        SetManagerPtrInContext(slot, nullptr);
    // Reverse order of creation, so later objects go before the earlier ones they may refer to.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroyAndDeleteObject(*object);
    // Catches what m_Objects does not track, such as the shaders from MakeShader. Materials go
    // before shaders.
    for (const int classID : {ClassID(Material), ClassID(Shader)})
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(classID, &objects, 0);
        for (Object* object : objects)
            DestroyAndDeleteObject(object);
    }
    ReleaseErrorShader();
    // A test may have installed a lookup object of its own; the next test must not find it.
    Seams::Set<IBuiltinResources>(nullptr);
    GetActiveShaderKeywords() = ShaderKeywordSet();
    MesaDeviceFixture::TearDown();
}

void RenderSettingsTest::UseColorSpace(int colorSpace)
{
    GetGraphicsCaps().hasSRGBReadWrite = true;
    MakeManager<PlayerSettings>(kPlayerSettingsSlot).m_ActiveColorSpace = colorSpace;
}

Shader& RenderSettingsTest::MakeShader(const char* text)
{
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetScriptText(TextAsset::ScriptString(text));
    return *shader;
}

Vector4f RenderSettingsTest::Builtin(const char* name) const
{
    // Stays -1 if the name is unknown, which the expectation below reports together with the name.
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
    return device->GetBuiltinParamValues().GetVectorParam(index);
}
