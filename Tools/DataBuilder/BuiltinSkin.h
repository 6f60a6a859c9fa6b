#pragma once

#include <map>
#include <string>

class MonoScript;
class Object;
class Texture2D;

// The built-in skin "GameSkin/GameSkin.guiskin" and the textures of the other "GameSkin/"
// entries: flat, bordered images the styles draw nine-sliced.

// The texture of one "GameSkin/" entry; null for a name the skin does not draw with.
Texture2D* BuildSkinTexture(const char* name);

// A GUISkin script component over the skin's script with the styles of the built-in controls,
// their states drawing the textures by name. Needs the scripting runtime; null without it.
Object* BuildBuiltinSkin(MonoScript& script, const std::map<std::string, Texture2D*>& textures);
