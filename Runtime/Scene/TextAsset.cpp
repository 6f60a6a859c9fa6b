/*
 * Serializes a text and its path, and filters text on the way in. SetScriptDefault goes through
 * SetScript, which falls back to the low bytes when the text is not readable.
 */
#include "Runtime/Scene/TextAsset.h"

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/UnicodeConversion.h"

namespace
{
const TransferMetaFlags kTextFlags = 0x1;

TextAsset::ScriptString KeepBytesUpTo126(const TextAsset::ScriptString& text)
{
    TextAsset::ScriptString kept;
    kept.reserve(text.size());
    for (const char byte : text)
    {
        // The cast matters where char is signed: byte 0xE9 would be -23 and pass the test. As 233
        // it is dropped, so "caf" followed by 0xE9 becomes "caf".
        if (static_cast<unsigned char>(byte) <= 126)
            kept += byte;
    }
    return kept;
}
}

TextAsset::TextAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The field order and the alignment after each string shape the serialized data, so changing
    // either changes how stored assets are read.
    transfer.Transfer(m_Script, "m_Script", kTextFlags);
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", kTextFlags);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

void TextAsset::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
}

bool TextAsset::SetScript(const ScriptString& text, bool keepAsIs)
{
    m_Script = text;
    if (keepAsIs || IsScriptReadableUTF8(text.data(), text.size()))
        return true;
    m_Script = KeepBytesUpTo126(text);
    return true;
}

bool TextAsset::SetScriptDefault(const ScriptString& text)
{
    return SetScript(text, false);
}

const EngineString& TextAsset::GetScriptClassName() const
{
    // Static because a reference to it is returned.
    static const EngineString s_Empty;
    return s_Empty;
}
