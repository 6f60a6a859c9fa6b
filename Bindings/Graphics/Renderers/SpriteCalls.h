#pragma once

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Textures/Sprite.h"

class Texture2D;

// The bodies of the sprite internal calls that are more than a forward.

// A new in-memory sprite over the rectangle (pixels, as given) of the texture; the pivot is a
// fraction of the rectangle. Null, making nothing, for a null or destroyed texture.
Sprite* CreateSpriteForScripts(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                               uint32_t extrude, SpriteMeshType meshType);
// A tightly packed sprite raises TamsoException "Sprite is not rectangle-packed. TextureRect is
// invalid." / "... TextureRectOffset is invalid.".
Rectf SpriteTextureRectForScripts(const Sprite& sprite);
void SpriteTextureRectOffsetForScripts(const Sprite& sprite, Vector2f& offset);
// A sprite that is not packed raises TamsoException "Sprite is not packed.".
SpritePackingMode SpritePackingModeForScripts(const Sprite& sprite);
SpritePackingRotation SpritePackingRotationForScripts(const Sprite& sprite);
