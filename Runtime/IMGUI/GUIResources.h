#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class MonoBehaviour;
class Texture;
class Texture2D;
class TextMeshGenerator;
namespace Tamso
{
class Material;
}

// The built-in resources the GUI draws with, made on first use and kept for the process: four
// materials over the built-in GUI shaders, the clip texture that masks what lies outside the
// current clip rectangle, and the built-in skin. Null when a built-in resource cannot be loaded.
Tamso::Material* GetGUIBlitMaterial();
Tamso::Material* GetGUIClipMaterial();
Tamso::Material* GetGUIClipTextMaterial();
Tamso::Material* GetGUITextureMaterial();

// Makes the 16 x 16 clip texture (transparent border, opaque inside) and registers it globally
// as "_GUIClipTexture" sampled through "_GUIClipTextureMatrix".
void InitializeGUIClipTexture();
Texture2D* GetGUIClipTexture();
// Points the clip matrix at the rectangle: inside it the clip texture is opaque, outside it
// transparent; an empty width or height masks everything.
void SetGUIClipRect(const Rectf& rect);

// A textured GUI rectangle with optional nine-slice borders (all 0 for none), drawn through the
// material (null: the GUI texture material). Edges snap to whole pixels.
struct GUITextureDrawDef
{
    Rectf screenRect{0.0F, 0.0F, 0.0F, 0.0F};  // GUI pixels
    Texture* texture = nullptr;
    Rectf sourceRect{0.0F, 0.0F, 1.0F, 1.0F};  // texture coordinates, 0 to 1
    int leftBorder = 0;                          // pixels of the texture and of the screen
    int rightBorder = 0;
    int topBorder = 0;
    int bottomBorder = 0;
    ColorRGBA32 color{128, 128, 128, 128};
    Tamso::Material* material = nullptr;
};
void DrawGUITexture(const GUITextureDrawDef& def);

// A laid-out text placed in the rectangle, drawn with the clip-text material; the colour comes
// from the layout's vertex colours.
void DrawGUIText(const Rectf& textRect, TextMeshGenerator& generator);

// A GUI coordinate at the nearest whole pixel, halves rounded up.
float GUISnapToPixel(float value);

// Destroys the materials and the clip texture and forgets the skin (engine clean-up).
void ReleaseGUIResources();

// The built-in skin's script component for index 0, loaded on first use and again when it no
// longer resolves; null for other indexes.
MonoBehaviour* GetBuiltinSkin(int index);

// The nine-slice grid of a GUI rectangle: 16 vertices, row by row from the bottom, and its 54
// indices.
inline constexpr int kNineSliceVertexCount = 16;
inline constexpr int kNineSliceIndexCount = 54;
extern const uint16_t kNineSliceIndices[kNineSliceIndexCount];
