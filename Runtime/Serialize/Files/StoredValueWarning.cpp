#include "Runtime/Serialize/Files/StoredValueWarning.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

void WarnStoredValueReplaced(const Object& object, const char* inFile, const char* field, const EngineString& stored,
                             const EngineString& used)
{
    // The object's own class even before it is registered; managers are named after their class.
    const EngineString className = Object::ClassIDToString(object.GetClassIDVirtual());
    const char* const name = object.GetName();
    const bool classNamed = name == nullptr || *name == 0 || className == name || object.GetClassName() == name;
    const EngineString named = classNamed ? EngineString() : FormatString(" of '%s'", name);
    WarningStringObject(FormatString("The %s%s%s stores %s in the field %s; %s is used instead.", className.c_str(),
                                     named.c_str(), inFile, stored.c_str(), field, used.c_str())
                            .c_str(),
                        &object);
}

EngineString StoredNumberText(double value)
{
    return FormatString("%g", value);
}

EngineString StoredNumbersText(const float* values, int count)
{
    EngineString text = "(";
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ", ";
        text += StoredNumberText(values[i]);
    }
    return text + ")";
}

StoredValueCheck StoredValueCheck::Reporting(const Object& object)
{
    StoredValueCheck check(&object);
    check.m_InFile = InFileOfObject(object.GetInstanceID());
    return check;
}

StoredValueCheck StoredValueCheck::Within(const EngineString& prefix) const
{
    StoredValueCheck check = *this;
    check.m_Prefix += prefix;
    return check;
}

void StoredValueCheck::Warn(const char* field, const EngineString& stored, const EngineString& used) const
{
    WarnStoredValueReplaced(*m_Object, m_InFile.c_str(), (m_Prefix + field).c_str(), stored, used);
}
