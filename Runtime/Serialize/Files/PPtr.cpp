/*
 * Turns instance IDs into objects for the reference templates, trying memory before the persistent
 * store, and supplies their type names and the error for a target of the wrong class.
 */
#include "Runtime/Serialize/Files/PPtr.h"

#include <mutex>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

Object* PPtrToObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr)
        return object;
    return ReadObjectByInstanceID(instanceID);
}

const char* GetPPtrTypeString(int classID)
{
    // Guards the lazy filling of the table. A filled entry is not changed again, so the returned
    // pointer stays usable after the lock is released.
    static std::mutex s_Mutex;
    static EngineString s_TypeStrings[kLargestEngineClassID];
    // Class IDs index the table directly, so one outside it, such as -1, gets the nameless form.
    if (classID < 0 || classID >= kLargestEngineClassID)
        return "PPtr<>";
    std::lock_guard<std::mutex> lock(s_Mutex);
    EngineString& typeString = s_TypeStrings[classID];
    if (typeString.empty())
    {
        const EngineClassInfo* info = FindEngineClassInfo(classID);
        typeString = "PPtr<";
        typeString += info != nullptr ? info->name : Object::ClassIDToString(classID).c_str();
        typeString += ">";
    }
    return typeString.c_str();
}

void ReportPPtrClassMismatch(const Object& target, int referencedClassID)
{
    ErrorStringWithID(FormatString("A reference to a %s names an object of class %s%s; it is read as null.",
                                   Object::ClassIDToString(referencedClassID).c_str(), target.GetClassName().c_str(),
                                   InFileOfObject(target.GetInstanceID()).c_str())
                          .c_str(),
                      target.GetInstanceID());
}
