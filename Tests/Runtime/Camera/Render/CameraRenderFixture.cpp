/*
 * Builds and takes apart the small world in which the camera tests render, and supplies a quad
 * that draws itself with raw GL calls. The helpers create game objects, cameras, shaders,
 * materials and quads, and TearDown releases them, so tests need not delete what the helpers made.
 * AddQuad puts a quad straight into the cull results, so no culling is needed. When a camera
 * renders those results, each quad notes its name in the shared draw log, which shows what was
 * drawn and in which order.
 */
#include "CameraRenderFixture.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Seam.h"

void QuadRenderer::Render(int, const VertexChannelBindings&)
{
    m_Log.push_back(m_Name);
    // The raw GL draw below bypasses the device, so the device is told first and can bring its
    // state up to date.
    GetGfxDevice().BeforeDrawCall(false);
    // Positions are in clip space, because the vertex program of ColorShader passes them through:
    // y spans the full height, and left and right set the width.
    const float corners[] = {left, -1, 0, right, -1, 0, left, 1, 0, right, 1, 0};
    const GLES2Api& gl = GetGLES2Api();
    // With no buffer bound, the attribute pointer is an address in client memory. The array
    // therefore has to live until the draw call.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, corners);
    gl.EnableVertexAttribArray(0);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Leave the attribute as the device believes it to be; it points it again before it draws.
    if ((static_cast<GfxDeviceGLES20&>(GetGfxDevice()).GetEnabledVertexAttributes() & 1u) == 0)
        gl.DisableVertexAttribArray(0);
    // Comes last, so a callback that renders again finds this quad's own draw finished.
    if (onRender != nullptr)
        onRender(*this);
}

void CameraRenderFixture::SetUp()
{
    MesaProgramTest::SetUp();
    ShaderScript::InitShaderScript();
    screen.SetScreenSize(static_cast<float>(Size()), static_cast<float>(Size()));
    // The seam holds a pointer to a member of the fixture, so TearDown clears it before the
    // fixture goes away.
    Seams::Set<ScreenManager>(&screen);
    InitializeRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(Size()), static_cast<float>(Size())));
    CreateTempBufferManager();
    CreateLightManager();
}

void CameraRenderFixture::TearDown()
{
    for (QuadRenderer* const quad : m_Quads)
        TAMSO_DELETE(quad, kMemRenderer);
    m_Quads.clear();
    // The slots are emptied before any object is deleted, as the object list may hold managers.
    // The player settings slot is named here because UseLinearColorSpace fills it without noting
    // it in the slot list.
    SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
    for (const int slot : m_Slots)
        SetManagerPtrInContext(slot, nullptr);
    m_Slots.clear();
    // Newest first, so a component goes before the game object it was added to.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DeleteObject(*object);
    m_Objects.clear();
    DestroyLightManager();
    GetTempBufferManager().ReleaseAll();
    DestroyTempBufferManager();
    CleanupRenderManager();
    Seams::Set<ScreenManager>(nullptr);
    // MakeShader and MakeMaterial do not record what they create, so these objects are found by
    // class. Materials go before the shaders they refer to.
    for (const int classID : {ClassID(Material), ClassID(Shader)})
    {
        // The pointers are gathered first, so deleting does not disturb the search.
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(classID, &objects, 0);
        for (Object* object : objects)
            DeleteObject(object);
    }
    ReleaseErrorShader();
    MesaProgramTest::TearDown();
}

// The cast is unchecked, so the class ID must belong to a component. The fixture owns the result,
// which is reset before it joins the game object.
Tamso::Component& CameraRenderFixture::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Object* const produced = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Objects.push_back(produced);
    Tamso::Component& component = static_cast<Tamso::Component&>(*produced);
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

Tamso::GameObject& CameraRenderFixture::MakeGameObject(const char* name, const Vector3f& position)
{
    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    m_Objects.push_back(&gameObject);
    gameObject.SetName(name);
    // The Transform must be there before the position is set through it.
    AddComponentOfClass(gameObject, ClassID(Transform));
    gameObject.Activate();
    gameObject.GetTransform()->SetPosition(position);
    return gameObject;
}

Camera& CameraRenderFixture::MakeCamera(const Vector3f& position)
{
    Tamso::GameObject& gameObject = MakeGameObject("Camera", position);
    Camera& camera = static_cast<Camera&>(AddComponentOfClass(gameObject, ClassID(Camera)));
    // By default a camera leaves the target as it is, so a test that wants a clear has to ask for
    // it.
    camera.SetClearFlags(kClearNothing);
    return camera;
}

Shader& CameraRenderFixture::MakeShader(const std::string& text)
{
    // Created without Object::Produce, so the instance ID and the reset are done by hand before
    // the text is set.
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetScriptText(TextAsset::ScriptString(text.c_str()));
    return *shader;
}

Tamso::Material& CameraRenderFixture::MakeMaterial(Shader& shader, float r, float g, float b, float a)
{
    Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
    FastPropertyName color;
    color.Init("_Color");
    material.SetColor(color.index, ColorRGBAf(r, g, b, a));
    return material;
}

QuadRenderer& CameraRenderFixture::AddQuad(CullResults& results, const char* name,
                                           std::initializer_list<Tamso::Material*> materials, const Vector3f& center)
{
    QuadRenderer* const quad = TAMSO_NEW(QuadRenderer, kMemRenderer)(drawn, name);
    m_Quads.push_back(quad);
    // Materials are kept by instance ID, not by pointer.
    for (Tamso::Material* const material : materials)
        quad->materials.push_back(material->GetInstanceID());
    VisibleNode node;
    node.worldMatrix.SetIdentity();
    // The center moves only the bounds; the quad is still drawn at its clip-space corners.
    node.worldAABB = AABB(center, Vector3f(1.0f, 1.0f, 1.0f));
    node.localAABB = node.worldAABB;
    node.renderer = quad;
    node.lodFade = 0.0f;
    results.nodes.push_back(node);
    return *quad;
}

void CameraRenderFixture::UseLinearColorSpace()
{
    GetGraphicsCaps().hasSRGBReadWrite = true;
    PlayerSettings* const settings =
        static_cast<PlayerSettings*>(Object::Produce(ClassID(PlayerSettings), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(kPlayerSettingsSlot, settings);
    m_Objects.push_back(settings);
    settings->m_ActiveColorSpace = 1;
}

// Writes one pass for each entry of passTags, so an empty list gives a subshader with no passes.
// Culling and depth writes are off and the depth test always passes, so by default a later quad
// covers an earlier one whatever its depth.
std::string CameraRenderFixture::ColorShader(const char* name, const std::string& subShaderTags,
                                             const std::vector<std::string>& passTags, const std::string& passState)
{
    std::string text = std::string("Shader \"") + name + "\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) } SubShader { " +
                       subShaderTags + " ";
    for (const std::string& tags : passTags)
    {
        text += "Pass { " + tags + " Cull Off ZTest Always ZWrite Off " + passState +
                " BindChannels { Bind \"vertex\", vertex } Program \"vp\" { SubProgram \"gles \" { "
                "\"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
                "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\" } } } ";
    }
    return text + "} }";
}
