#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Utilities/EngineString.h"

// The base of every asset: an object with a name.
class NamedObject : public EditorExtension
{
    TAMSO_OBJECT_CLASS(NamedObject, EditorExtension)

public:
    NamedObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // Renaming to the current name leaves the stored name untouched.
    void SetName(const char* name) override;

    // Subclasses transfer this part first: "m_Name", a string with meta flag 0x1, then alignment.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Name, "m_Name", kNameMetaFlags);
        transfer.Align();
    }

protected:
    static constexpr unsigned kNameMetaFlags = 0x1;
    EngineString m_Name;
};
