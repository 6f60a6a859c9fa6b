#include "Bindings/Text/FontCalls.h"

#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/UTF16String.h"

void CreateFontForScript(const ScriptingObjectArg<Font>& wrapper, const ScriptingStringArg& name)
{
    Font& font = *static_cast<Font*>(Object::Produce(ClassID(Font), 0, kMemBaseObject, kCreateObjectDefault));
    font.Reset();
    font.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (!name.IsNull())
        font.SetName(name.c_str());
    BindScriptingWrapper(wrapper.GetWrapper(), &font);
}

ScriptingArrayPtr FontNames(const Font& font)
{
    return ScriptingStringArrayResult(font.GetFontNames());
}

void SetFontNames(Font& font, const ScriptingStringArrayArg& names)
{
    FontNameList list;
    for (const std::string& name : names)
        list.push_back(FontString(name.c_str()));
    font.SetFontNames(list);
}

ScriptingArrayPtr FontCharacterInfos(const Font& font)
{
    const Font::CharacterInfos& records = font.GetCharacterRects();
    const ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingManager().GetCommonClasses().characterInfo, static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        const CharacterInfo& record = records[i];
        ScriptingCharacterInfo& out = *static_cast<ScriptingCharacterInfo*>(
            GetScriptingArrayElementAddress(array, static_cast<int>(i), sizeof(ScriptingCharacterInfo)));
        out = ScriptingCharacterInfo{static_cast<int32_t>(record.index), record.uv, record.vert, record.width,
                                     record.size, record.style, record.flipped};
    }
    return array;
}

void SetFontCharacterInfos(Font& font, const ScriptingArrayArg<ScriptingCharacterInfo>& infos)
{
    Font::CharacterInfos records;
    records.reserve(infos.size());
    for (const ScriptingCharacterInfo& info : infos)
    {
        CharacterInfo record;
        record.index = static_cast<uint32_t>(info.index);
        record.uv = info.uv;
        record.vert = info.vert;
        record.width = info.width;
        record.size = info.size;
        record.style = info.style;
        record.flipped = info.flipped;
        records.push_back(record);
    }
    font.SetCharacterRects(records);
}

void RequestFontCharacters(Font& font, const ScriptingStringArg& characters, int size, FontStyle style)
{
    const UTF16String text(characters.c_str());
    font.CacheFontForText(text.GetText(), text.GetLength(), size, style);
}

bool FontCharacterInfo(const Font& font, uint16_t character, ScriptingCharacterInfo& info, int size, FontStyle style)
{
    if (!font.HasCharacterInTexture(character, size, style))
        return false;
    info.index = character;
    info.size = size;
    info.style = style;
    font.GetCharacterRenderInfo(character, size, style, info.vert, info.uv, info.flipped);
    info.width = font.GetCharacterWidth(character, size, style);
    return true;
}
