#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/EngineString.h"

// A named asset that carries one text, or any block of bytes, and the path it was made from. The
// script asset and the shader assets keep their source text in the same field.
class TextAsset : public NamedObject
{
    TAMSO_OBJECT_CLASS(TextAsset, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef LabelledString<kMemTextAsset> ScriptString;

    TextAsset(MemLabelId label, ObjectCreationMode mode);

    // Nothing; the derived assets call it as their first step.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // Stores the text. Unless kept as is, a text scripts cannot read as UTF-8
    // (IsScriptReadableUTF8) keeps only its bytes up to 126. Always true.
    virtual bool SetScript(const ScriptString& text, bool keepAsIs);
    virtual bool SetScriptDefault(const ScriptString& text);
    // Empty for a plain text asset.
    virtual const EngineString& GetScriptClassName() const;

    const ScriptString& GetScript() const { return m_Script; }
    const EngineString& GetPathName() const { return m_PathName; }
    void SetPathName(const EngineString& pathName) { m_PathName = pathName; }

protected:
    // The plain assignment the shader asset stores its text with.
    void AssignScript(const ScriptString& text) { m_Script = text; }

    ScriptString m_Script;
    EngineString m_PathName;
};
