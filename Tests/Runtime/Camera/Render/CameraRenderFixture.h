#pragma once

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/GfxDevice/ProgramTestSupport.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// A renderer that paints the whole target with each pass set up for it and logs its name; it
// joins batches where a routine for its type is installed.
class QuadRenderer : public BaseRenderer
{
public:
    QuadRenderer(std::vector<std::string>& log, const char* name) : BaseRenderer(kRendererMesh), m_Log(log), m_Name(name) {}

    void Render(int, const VertexChannelBindings&) override;
    bool RefusesBatching() const override { return false; }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return layer; }
    int GetStaticBatchIndex() const override { return staticBatchIndex; }
    int staticBatchIndex = 0;
    int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
    PPtr<Tamso::Material> GetMaterial(int index) const override { return PPtr<Tamso::Material>(materials[index]); }

    std::vector<int> materials;
    int layer = 0;
    // The horizontal span it paints, in clip space.
    float left = -1.0f;
    float right = 1.0f;
    // Called while the renderer draws.
    void (*onRender)(QuadRenderer& renderer) = nullptr;
    void* user = nullptr;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// Cameras, shaders, materials and quads over the GLES2 device on a 16 x 16 Mesa target, with
// the render manager, the temporary texture pool and the shader layer running. Everything the
// test makes is destroyed at its end.
class CameraRenderFixture : public MesaProgramTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Camera& MakeCamera(const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID);
    Shader& MakeShader(const std::string& text);
    // An object of the class, reset, destroyed at the test's end.
    template<class T>
    T& MakeObject()
    {
        Object* const object = Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Objects.push_back(object);
        return static_cast<T&>(*object);
    }
    // The manager placed in its context slot until the test's end.
    template<class T>
    T& MakeManager(int slot)
    {
        T& manager = MakeObject<T>();
        SetManagerPtrInContext(slot, &manager);
        m_Slots.push_back(slot);
        return manager;
    }
    // A material of the shader with its "_Color".
    Tamso::Material& MakeMaterial(Shader& shader, float r, float g, float b, float a = 1.0f);
    // A quad drawing the materials, visible in the results at the point.
    QuadRenderer& AddQuad(CullResults& results, const char* name, std::initializer_list<Tamso::Material*> materials,
                          const Vector3f& center = Vector3f(0.0f, 0.0f, 5.0f));

    // A shader painting "_Color" over the target in one pass per entry of the passes text
    // (each a tag block such as "Tags { \"LightMode\" = \"ForwardBase\" }"), with the subshader tags.
    // Player settings rendering in linear colour space (the device reports sRGB).
    void UseLinearColorSpace();

    static std::string ColorShader(const char* name, const std::string& subShaderTags = "",
                                   const std::vector<std::string>& passTags = {""}, const std::string& passState = "");

    std::vector<std::string> drawn;
    ScreenManager screen;

private:
    std::vector<Object*> m_Objects;
    std::vector<int> m_Slots;
    std::vector<QuadRenderer*> m_Quads;
};
