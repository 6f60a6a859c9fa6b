/*
 * Serves the scripts' notification objects, which carry a native record: a LocalNotificationRef or
 * a RemoteNotificationData. An accessor looks up the record, converts strings or dictionaries and
 * calls the matching access function; a missing record reads as a default and ignores writes. Wrap
 * builds script objects around copies from the received and scheduled lists, while bad indices and
 * null arguments become managed exceptions. Records end either through the Destroy calls or, after
 * a finalizer, on the main thread.
 */
#include "Classes/Notifications/NotificationsCalls.h"

#include <optional>
#include <string>

#include "Classes/Notifications/PropertyListConversion.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"

namespace
{
// Borrows the record, which still belongs to the object, so the pointer must not be kept past its
// release. Callers test it for null.
LocalNotificationRef* LocalOf(ScriptingObjectPtr notification)
{
    return ScriptingObjectRecord<LocalNotificationRef>(notification);
}

const RemoteNotificationData* RemoteOf(ScriptingObjectPtr notification)
{
    return ScriptingObjectRecord<RemoteNotificationData>(notification);
}

// No text becomes a null string, so scripts can tell an unset field from empty text; the overload
// below keeps the same distinction on the way in.
ScriptingStringPtr OptionalText(const std::optional<std::string>& text)
{
    return text ? CreateScriptingStringFromStdString(*text) : nullptr;
}

std::optional<std::string> OptionalText(const ScriptingStringArg& text)
{
    return text.IsNull() ? std::nullopt : std::optional<std::string>(text.str());
}

// A new script object of the class around the record, its constructor not run.
template <class Record>
ScriptingObjectPtr Wrap(const char* className, const Record& record)
{
    ScriptingClassPtr const klass = GetEngineScriptingClass(className);
    ScriptingObjectPtr const object = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    // The object owns a copy of its own. The label given to the allocation must be the one
    // LabelledScriptRecord names, here and where the record is released.
    LabelledScriptRecord<Record, kMemDefault>::Give(object, TAMSO_NEW_OWNED(Record, kMemDefault)(record));
    return object;
}

// On the main thread: the record a finalizer took ends.
template <class Record>
void DeleteRecord(void* record)
{
    // The owner is a temporary, so the record ends with this statement. The void pointer has lost
    // its type, so Record must be the type that was taken.
    typename LabelledScriptRecord<Record, kMemDefault>::Owned(static_cast<Record*>(record));
}

// The finalizer's release: the record leaves its object at once and ends on the main thread.
template <class Record>
void ReleaseOnMainThread(ScriptingObjectPtr object)
{
    // release() gives up ownership and DeleteRecord takes it up again, so between the two only the
    // posted call can free the record. It is taken now because the object may be gone when the
    // main thread gets to it. An object without a record posts nothing.
    if (Record* const record = LabelledScriptRecord<Record, kMemDefault>::Take(object).release())
        DeviceInput::PerformOnMainThread(&DeleteRecord<Record>, record);
}

// The platform notification of a script object handed to the platform; null raises.
const LocalNotificationRef* Handed(ScriptingObjectPtr notification)
{
    // Null counts as a script's mistake and raises, whereas an object without a record gives null
    // here and its caller does nothing.
    if (notification == nullptr)
        RaiseNullException("(null)");
    return LocalOf(notification);
}

ScriptingObjectPtr UserInfoOrRaise(const PropertyList* userInfo)
{
    static const PropertyList empty = PropertyList::Dictionary();
    ScriptingObjectPtr result = nullptr;
    if (!PropertyListToManaged(userInfo != nullptr ? *userInfo : empty, result))
        RaiseTamsoExceptionMessage(kInvalidKeyValueType);
    return result;
}
}

// Gives a script object its holder; without one the setters below have no effect.
void InitLocalNotificationWrapper(ScriptingObjectPtr notification)
{
    LabelledScriptRecord<LocalNotificationRef, kMemDefault>::Give(
        notification, TAMSO_NEW_OWNED(LocalNotificationRef, kMemDefault)(MakeLocalNotificationRef()));
}

double GetLocalNotificationFireDate(ScriptingObjectPtr notification)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    return ref != nullptr ? GetFireDate(*ref) : 0.0;
}

void SetLocalNotificationFireDate(ScriptingObjectPtr notification, double seconds)
{
    if (LocalNotificationRef* const ref = LocalOf(notification))
        SetFireDate(*ref, seconds);
}

ScriptingStringPtr GetLocalNotificationTimeZone(ScriptingObjectPtr notification)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    return ref != nullptr ? OptionalText(GetTimeZone(*ref)) : nullptr;
}

void SetLocalNotificationTimeZone(ScriptingObjectPtr notification, const ScriptingStringArg& name)
{
    if (LocalNotificationRef* const ref = LocalOf(notification))
        SetTimeZone(*ref, OptionalText(name));
}

NotificationCalendarUnit GetLocalNotificationRepeatInterval(ScriptingObjectPtr notification)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    return ref != nullptr ? GetRepeatInterval(*ref) : kCalendarNoUnit;
}

void SetLocalNotificationRepeatInterval(ScriptingObjectPtr notification, NotificationCalendarUnit unit)
{
    if (LocalNotificationRef* const ref = LocalOf(notification))
        SetRepeatInterval(*ref, unit);
}

NotificationCalendar GetLocalNotificationRepeatCalendar(ScriptingObjectPtr notification)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    return ref != nullptr ? GetRepeatCalendar(*ref) : kGregorianCalendar;
}

void SetLocalNotificationRepeatCalendar(ScriptingObjectPtr notification, NotificationCalendar calendar)
{
    LocalNotificationRef* const ref = LocalOf(notification);
    // Negatives stop here and the upper bound is tested in SetRepeatCalendar: -1 ends at this
    // line, 11 at the comparison there, and 8 on an older system for lack of an identifier. None
    // of them raises.
    if (ref != nullptr && calendar >= 0)
        SetRepeatCalendar(*ref, calendar);
}

ScriptingStringPtr GetLocalNotificationText(ScriptingObjectPtr notification, NotificationText which)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    // A missing record, an empty holder and an unset field all read as null.
    return ref != nullptr ? OptionalText(GetNotificationText(*ref, which)) : nullptr;
}

void SetLocalNotificationText(ScriptingObjectPtr notification, NotificationText which, const ScriptingStringArg& text)
{
    if (LocalNotificationRef* const ref = LocalOf(notification))
        SetNotificationText(*ref, which, OptionalText(text));
}

bool GetLocalNotificationHasAction(ScriptingObjectPtr notification)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    return ref != nullptr && GetHasAction(*ref);
}

void SetLocalNotificationHasAction(ScriptingObjectPtr notification, bool hasAction)
{
    if (LocalNotificationRef* const ref = LocalOf(notification))
        SetHasAction(*ref, hasAction);
}

int GetLocalNotificationBadge(ScriptingObjectPtr notification)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    return ref != nullptr ? GetApplicationIconBadgeNumber(*ref) : 0;
}

void SetLocalNotificationBadge(ScriptingObjectPtr notification, int number)
{
    if (LocalNotificationRef* const ref = LocalOf(notification))
        SetApplicationIconBadgeNumber(*ref, number);
}

ScriptingObjectPtr GetLocalNotificationUserInfo(ScriptingObjectPtr notification)
{
    const LocalNotificationRef* const ref = LocalOf(notification);
    ScriptingObjectPtr result = nullptr;
    // A missing record or an empty holder leaves null without raising, while a notification with
    // no user info gives an empty table.
    if (ref != nullptr && !GetUserInfo(*ref, result))
        RaiseTamsoExceptionMessage(kInvalidKeyValueType);
    return result;
}

void SetLocalNotificationUserInfo(ScriptingObjectPtr notification, ScriptingObjectPtr dictionary)
{
    LocalNotificationRef* const ref = LocalOf(notification);
    // The holder is tested first because SetUserInfo converts before it looks there, and would
    // report a bad dictionary even with nowhere to store it. With an empty holder the argument is
    // ignored instead.
    if (ref != nullptr && ref->notification && !SetUserInfo(*ref, dictionary))
        RaiseTamsoExceptionMessage(kInvalidKeyValueType);
}

// Releases the record directly from the calling thread, without the detour of the finalizer's call
// below.
void DestroyLocalNotification(ScriptingObjectPtr notification)
{
    LabelledScriptRecord<LocalNotificationRef, kMemDefault>::Release(notification);
}

// Mono runs finalizers on a thread of their own, so the notification must not be destroyed here.
void ReleaseLocalNotificationFromFinalizer(ScriptingObjectPtr notification)
{
    ReleaseOnMainThread<LocalNotificationRef>(notification);
}

ScriptingStringPtr GetRemoteNotificationAlertBody(ScriptingObjectPtr notification)
{
    const RemoteNotificationData* const data = RemoteOf(notification);
    // Unlike the local texts, a missing record is answered with empty text rather than null.
    return CreateScriptingStringFromStdString(data != nullptr ? data->alertBody : std::string());
}

bool GetRemoteNotificationHasAction(ScriptingObjectPtr notification)
{
    const RemoteNotificationData* const data = RemoteOf(notification);
    return data != nullptr && data->hasAction;
}

int GetRemoteNotificationBadge(ScriptingObjectPtr notification)
{
    const RemoteNotificationData* const data = RemoteOf(notification);
    return data != nullptr ? data->badge : 0;
}

ScriptingStringPtr GetRemoteNotificationSoundName(ScriptingObjectPtr notification)
{
    const RemoteNotificationData* const data = RemoteOf(notification);
    return CreateScriptingStringFromStdString(data != nullptr ? data->soundName : std::string());
}

ScriptingObjectPtr GetRemoteNotificationUserInfo(ScriptingObjectPtr notification)
{
    const RemoteNotificationData* const data = RemoteOf(notification);
    // A missing record and a payload without user info both pass null and so give an empty table;
    // the local counterpart answers null for a missing record.
    return UserInfoOrRaise(data != nullptr && data->userInfo ? &*data->userInfo : nullptr);
}

void DestroyRemoteNotification(ScriptingObjectPtr notification)
{
    LabelledScriptRecord<RemoteNotificationData, kMemDefault>::Release(notification);
}

void ReleaseRemoteNotificationFromFinalizer(ScriptingObjectPtr notification)
{
    ReleaseOnMainThread<RemoteNotificationData>(notification);
}

ScriptingObjectPtr LocalNotificationForScripts(int index)
{
    std::optional<LocalNotificationRef> copy = GetLocalNotification(index);
    // Relies on the raise not returning, since the copy is read below. With two entries, 2 and -1
    // both end here.
    if (!copy)
        RaiseTamsoExceptionMessage(kIndexOutOfBounds);
    // Two calls with the same index give two independent objects.
    return Wrap("LocalNotification", *copy);
}

ScriptingObjectPtr RemoteNotificationForScripts(int index)
{
    std::optional<RemoteNotificationData> copy = GetRemoteNotification(index);
    if (!copy)
        RaiseTamsoExceptionMessage(kIndexOutOfBounds);
    return Wrap("RemoteNotification", *copy);
}

void ScheduleLocalNotificationForScripts(ScriptingObjectPtr notification)
{
    // Null raises in Handed, an object without a record is skipped here, and an empty holder is
    // dropped in ScheduleLocalNotification.
    if (const LocalNotificationRef* const ref = Handed(notification))
        ScheduleLocalNotification(*ref);
}

void PresentLocalNotificationForScripts(ScriptingObjectPtr notification)
{
    if (const LocalNotificationRef* const ref = Handed(notification))
        PresentLocalNotificationNow(*ref);
}

void CancelLocalNotificationForScripts(ScriptingObjectPtr notification)
{
    if (const LocalNotificationRef* const ref = Handed(notification))
        CancelLocalNotification(*ref);
}

ScriptingArrayPtr ScheduledLocalNotificationsForScripts()
{
    // This snapshot fixes both the array's length and its contents. The elements wrap copies, so
    // changing one does not change what the centre has scheduled.
    const std::vector<LocalNotificationRef> scheduled = GetScheduledLocalNotifications();
    ScriptingArrayPtr const array =
        CreateScriptingArray(GetEngineScriptingClass("LocalNotification"), static_cast<int>(scheduled.size()));
    for (size_t i = 0; i < scheduled.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), Wrap("LocalNotification", scheduled[i]));
    return array;
}

ScriptingArrayPtr DeviceTokenForScripts()
{
    // The cast holds because DeviceTokenToManaged answers null or a byte array. The array is new
    // on each call, so a script's changes to it do not reach the stored token.
    return reinterpret_cast<ScriptingArrayPtr>(DeviceTokenToManaged());
}

ScriptingStringPtr RegistrationErrorForScripts()
{
    // Null when no error is stored, so scripts test for null and not for empty text.
    return reinterpret_cast<ScriptingStringPtr>(RegistrationErrorToManaged());
}
