#pragma once

#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Support/MesaDeviceFixture.h"

// Render settings, settings managers, textures, shaders and materials over the GLES2 device on
// Mesa, all destroyed after the test with the manager slots they took.
class RenderSettingsTest : public MesaDeviceFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    template<class T>
    T& Make()
    {
        Object* const object = Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Objects.push_back(object);
        return static_cast<T&>(*object);
    }
    // A manager made, reset and placed in its slot.
    template<class T>
    T& MakeManager(int slot)
    {
        T& manager = Make<T>();
        SetManagerPtrInContext(slot, &manager);
        m_Slots.push_back(slot);
        return manager;
    }
    // Player settings rendering in the colour space, with sRGB support.
    void UseColorSpace(int colorSpace);
    Shader& MakeShader(const char* text);
    Vector4f Builtin(const char* name) const;

    std::vector<Object*> m_Objects;
    std::vector<int> m_Slots;
};
