#pragma once

#include <cstdint>

#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Text/TextEnums.h"

class Font;

// The managed CharacterInfo as the runtime lays it out: the engine's character record without
// the frame it was last used in. 52 bytes, on the 32-bit device as here.
struct ScriptingCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};
static_assert(sizeof(ScriptingCharacterInfo) == 52, "the managed CharacterInfo's layout");

// The bodies of the font internal calls that are more than a forward.

// A new engine font bound to the wrapper under construction, named when a name is given.
void CreateFontForScript(const ScriptingObjectArg<Font>& wrapper, const ScriptingStringArg& name);
ScriptingArrayPtr FontNames(const Font& font);
void SetFontNames(Font& font, const ScriptingStringArrayArg& names);
ScriptingArrayPtr FontCharacterInfos(const Font& font);
void SetFontCharacterInfos(Font& font, const ScriptingArrayArg<ScriptingCharacterInfo>& infos);
void RequestFontCharacters(Font& font, const ScriptingStringArg& characters, int size, FontStyle style);
bool FontCharacterInfo(const Font& font, uint16_t character, ScriptingCharacterInfo& info, int size, FontStyle style);
