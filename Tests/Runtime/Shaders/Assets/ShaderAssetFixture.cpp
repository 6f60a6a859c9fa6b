/*
 * Brings the device and shader layer up for each shader asset test, builds the shaders and
 * managers a test asks for, and takes everything down again. SetUp starts the device before the
 * shader layer. TearDown goes the other way: objects first, then managers, then the error shader,
 * and the device last. MakeShader and MakeScriptMapper return references without handing over
 * ownership, so a test may use them until TearDown.
 */
#include "ShaderAssetFixture.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

void ShaderAssetFixture::SetUp()
{
    MesaProgramTest::SetUp();
    ShaderScript::InitShaderScript();
    // Programs see the quad's corners as they are given.
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetWorldMatrix(identity.GetPtr());
    device->SetViewMatrix(identity.GetPtr());
    device->SetProjectionMatrix(identity);
}

void ShaderAssetFixture::TearDown()
{
    // Materials are destroyed before shaders, because a material refers to its shader.
    for (const int classID : {ClassID(Material), ClassID(Shader)})
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        // The pointers are gathered into a list first, so deleting objects does not disturb the
        // search that finds them.
        Object::FindAllDerivedObjectPointers(classID, &objects, 0);
        for (Object* object : objects)
            DeleteObject(object);
    }
    for (const int slot : {kScriptMapperSlot, kPlayerSettingsSlot})
    {
        if (Object* const manager = GetManagerPtrFromContext(slot))
        {
            SetManagerPtrInContext(slot, nullptr);
            DeleteObject(manager);
        }
    }
    ReleaseErrorShader();
    MesaProgramTest::TearDown();
}

Shader& ShaderAssetFixture::MakeShader(const std::string& text, const char* objectName)
{
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetName(objectName);
    shader->SetScriptText(TextAsset::ScriptString(text.c_str()));
    return *shader;
}

ScriptMapper& ShaderAssetFixture::MakeScriptMapper()
{
    Object* const mapper = Object::Produce(ClassID(ScriptMapper), 0, kMemManager, kCreateObjectDefault);
    mapper->Reset();
    SetManagerPtrInContext(kScriptMapperSlot, mapper);
    return static_cast<ScriptMapper&>(*mapper);
}

void ShaderAssetFixture::UseColorSpace(int colorSpace)
{
    GetGraphicsCaps().hasSRGBReadWrite = true;
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Settings are made only when the slot is empty, so a second call in one test changes the
    // colour space of the same object.
    if (settings == nullptr)
    {
        settings = static_cast<PlayerSettings*>(Object::Produce(ClassID(PlayerSettings), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(kPlayerSettingsSlot, settings);
    }
    settings->m_ActiveColorSpace = colorSpace;
}

Pixel ShaderAssetFixture::DrawWith(Tamso::Material& material)
{
    ClearTo(0, 0, 0);
    // The pass is taken from the subshader active at this moment, so a draw after a change of the
    // LOD limit shows the newly selected one. The pass has to be applied before BeforeDrawCall and
    // the quad.
    EXPECT_NE(material.SetPass(0, material.GetShader()->GetActiveSubShaderIndex()), nullptr);
    device->BeforeDrawCall(false);
    DrawQuad();
    return Read();
}

int ShaderAssetFixture::Name(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

std::string ShaderAssetFixture::SolidShader(const char* name, const char* colour, const std::string& extra)
{
    // Combining only the constant makes the result independent of textures and vertex colours, and
    // Cull Off makes the quad's winding irrelevant. The extra text lands after the subshader,
    // inside the shader's braces, where a further subshader or a fallback can stand.
    return std::string("Shader \"") + name + "\" { SubShader { Pass { Cull Off SetTexture[_Dummy] { constantColor " +
           colour + " combine constant } } } " + extra + "}";
}
