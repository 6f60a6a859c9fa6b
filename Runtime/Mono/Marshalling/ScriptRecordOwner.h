#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

// The owner of the native records that managed objects hold through their first field
// (ScriptingObjects.h): the object's constructor is given the record, and its finalizer path takes
// it back and ends it the way the record goes (the deleter). Between the two the object owns it;
// before and after, an owner of the record's type does, so that no path leaves it unowned.
template<class Record, class Deleter>
class ScriptRecordOwner
{
public:
    typedef std::unique_ptr<Record, Deleter> Owned;

    ScriptRecordOwner() = delete;

    // The object takes the record over. A null object, or one without a first field, takes
    // nothing: the record ends here and the answer is false. The checking builds count
    // `liveBytes` of it live (SetScriptingObjectRecord).
    static bool Give(ScriptingObjectPtr object, Owned record, size_t liveBytes = 0)
    {
        if (!SetScriptingObjectRecord(object, record.get(), liveBytes))
            return false;
        (void)record.release();
        return true;
    }
    // The record the object holds, null for none or a null object.
    static Record* Of(ScriptingObjectPtr object)
    {
        return object != nullptr ? ScriptingObjectRecord<Record>(object) : nullptr;
    }
    // The finalizer's path: the record leaves the object (its field holds null after) for the
    // caller's owner, which may hand it on (to the main thread) or let it end.
    static Owned Take(ScriptingObjectPtr object)
    {
        return Owned(object != nullptr ? TakeScriptingObjectRecord<Record>(object) : nullptr);
    }
    // The finalizer's path that ends the record at once; nothing for an object without one.
    static void Release(ScriptingObjectPtr object)
    {
        Take(object);
    }
};

// Records made under a memory label and freed under it.
template<class Record, MemLabelId Label>
using LabelledScriptRecord = ScriptRecordOwner<Record, LabelDeleter<Label>>;

// Reference-counted records: the object holds one reference, given up by the record's Release().
struct ScriptRecordReference
{
    template<class Record>
    void operator()(Record* record) const
    {
        record->Release();
    }
};

template<class Record>
using CountedScriptRecord = ScriptRecordOwner<Record, ScriptRecordReference>;
