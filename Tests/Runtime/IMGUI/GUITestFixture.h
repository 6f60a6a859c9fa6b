#pragma once

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/Text/Font.h"
#include "Support/MesaDeviceFixture.h"

class Shader;
class Texture2D;
namespace Tamso
{
class Material;
}

// GUI elements drawn on the GLES2 device over Mesa into a 128 x 128 target: a camera over the
// whole target with a GUI layer, the render manager with a window of the same size, and
// the built-in resources made here from the engine's built-in shader texts and the free sans
// face (the "Arial.ttf" font with its material). Every object a test makes, and every GUI
// element registered, goes with it.
class GUITestFixture : public MesaDeviceFixture
{
protected:
    static constexpr int kTargetSize = 128;

    GUITestFixture() : MesaDeviceFixture(kTargetSize) {}
    void SetUp() override;
    void TearDown() override;

    Tamso::GameObject& MakeGameObject(const Vector3f& position = Vector3f(0.0F, 0.0F, 0.0F));
    Tamso::Component& Add(Tamso::GameObject& gameObject, int classID);
    template<class T>
    T& Add(Tamso::GameObject& gameObject)
    {
        return static_cast<T&>(Add(gameObject, T::kClassID));
    }
    Object& Track(Object& object);
    // An opaque texture of one colour, uploaded.
    Texture2D& MakeTexture(int width, int height, const ColorRGBA32& color, bool mipmaps = false);
    // Draws the camera's GUI layer after clearing the target to black.
    void RenderLayer();

    Font& BuiltinFont() const { return *m_Font; }
    Tamso::Material& BuiltinFontMaterial() const { return *m_FontMaterial; }
    // Whether the built-in lookup finds anything (false: every lookup fails).
    static void SetBuiltinResourcesAvailable(bool available);

    ScreenManager screen;
    Camera* camera = nullptr;
    GUILayer* layer = nullptr;

private:
    std::vector<Object*> m_Objects;
    Font* m_Font = nullptr;
    Tamso::Material* m_FontMaterial = nullptr;
};
