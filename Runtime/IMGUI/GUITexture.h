#pragma once

#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Threads/SharedRef.h"

class Texture;
namespace ShaderScript
{
class PropertySheet;
}

// A texture drawn flat over a camera's image: placed and sized by its transform in viewport
// units plus a pixel inset, tinted by its colour (0.5 grey shows the texture as it is),
// optionally with nine-slice borders in pixels.
class GUITexture : public GUIElement
{
    TAMSO_OBJECT_CLASS(GUITexture, GUIElement)
    DECLARE_OBJECT_SERIALIZE()

public:
    GUITexture(MemLabelId label, ObjectCreationMode mode);
    ~GUITexture() override;

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void GetBorder(int& left, int& right, int& top, int& bottom) const;
    void SetBorder(int left, int right, int top, int bottom);
    // The sheet the element draws with; rebuilt when the texture's size or mip limit changes.
    const ShaderScript::PropertySheet* GetPropertySheet() const { return m_Sheet.get(); }

private:
    void BuildSheet();
    void ReleaseSheet();
    // The mip limit the texture is drawn at: the global limit for a mipmapped texture, else 0.
    static int EffectiveMipLimit(const Texture& texture);

    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5F, 0.5F, 0.5F, 0.5F};
    Rectf m_PixelInset{0.0F, 0.0F, 0.0F, 0.0F};

    SharedRef<ShaderScript::PropertySheet> m_Sheet;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    int m_MipLimit = 0;
};

void RegisterGUITextureClass();
