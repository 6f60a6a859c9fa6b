/*
 * Carries engine events and calls by name into a component's managed script and hands back what
 * the script produced. Messages arrive at HandleNotifyMessage, which finds the method in the slot
 * table, turns the message data into an argument and invokes; calls by name go through
 * CallMethodWithArgument, which converts one managed argument to the parameter's type. On both
 * paths a non-null result is offered to StartCoroutineFromReturnValue. Script code may destroy the
 * component it runs on, so the instance ID is taken before such a call and IsAlive is asked before
 * the component is touched again. The image filter and GUI entries run the deferred Start first
 * and stop if the component did not survive it.
 */
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptRecordConversion.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The GUI event type of an event a control used.
const int kUsedEventType = 12;

// A one-argument value converted for a parameter: the pointer the runtime invoke takes, with
// room for a converted number.
struct ConvertedArgument
{
    // Points either into a managed object or at one of the number fields below. The struct must
    // therefore stay in place until the invoke has returned; a copy would still point into the
    // source.
    void* pointer = nullptr;
    double asDouble = 0.0;
    float asFloat = 0.0f;
    int32_t asInt = 0;
};

// The code of the value's own class: a boxed int gives MONO_TYPE_I4, while a boxed enum gives
// MONO_TYPE_VALUETYPE and not the code of its underlying integer.
int BoxedTypeCode(MonoObject* boxed)
{
    return mono_type_get_type(mono_class_get_type(mono_object_get_class(boxed)));
}

// Converts between int, float and double; other primitives, such as bool or long, pass only when
// both types are the same. False leaves the call to the managed fallback in
// CallMethodWithArgument.
bool ConvertNumber(MonoObject* argument, int parameterType, ConvertedArgument& converted)
{
    // Only a boxed value type may be unboxed, so references such as strings have to leave before
    // that.
    if (!mono_class_is_valuetype(mono_object_get_class(argument)))
        return false;
    const int argumentType = BoxedTypeCode(argument);
    const void* value = mono_object_unbox(argument);
    // An exact match needs no copy: the runtime reads the value straight from the box.
    if (argumentType == parameterType)
    {
        converted.pointer = mono_object_unbox(argument);
        return true;
    }
    switch (parameterType)
    {
    case MONO_TYPE_R8:
        if (argumentType == MONO_TYPE_R4)
            converted.asDouble = *static_cast<const float*>(value);
        else if (argumentType == MONO_TYPE_I4)
            converted.asDouble = *static_cast<const int32_t*>(value);
        else
            return false;
        converted.pointer = &converted.asDouble;
        return true;
    case MONO_TYPE_R4:
        if (argumentType == MONO_TYPE_R8)
            converted.asFloat = static_cast<float>(*static_cast<const double*>(value));
        else if (argumentType == MONO_TYPE_I4)
            converted.asFloat = static_cast<float>(*static_cast<const int32_t*>(value));
        else
            return false;
        converted.pointer = &converted.asFloat;
        return true;
    // The casts drop the fraction: 2.9 arrives as 2 and -2.9 as -2.
    case MONO_TYPE_I4:
        if (argumentType == MONO_TYPE_R8)
            converted.asInt = static_cast<int32_t>(*static_cast<const double*>(value));
        else if (argumentType == MONO_TYPE_R4)
            converted.asInt = static_cast<int32_t>(*static_cast<const float*>(value));
        else
            return false;
        converted.pointer = &converted.asInt;
        return true;
    default:
        return false;
    }
}

// Needs a non-null argument and a method with at least one parameter; the caller checks both. The
// parameter's type picks the rule. For a value type the runtime invoke expects a pointer to the
// raw data, for a reference type the object itself.
bool ConvertArgument(const ScriptingMethod* method, ScriptingObjectPtr argument, ConvertedArgument& converted)
{
    const int parameterType = GetScriptingMethodParameterTypeCode(method, 0);
    MonoClass* parameterClass = AsMono(GetScriptingMethodParameterClass(method, 0));
    MonoObject* object = AsMono(argument);
    MonoClass* argumentClass = mono_object_get_class(object);
    // Relies on Mono numbering its primitive types in one run from boolean through char and the
    // integers to double; string comes right after the run.
    if (parameterType >= MONO_TYPE_BOOLEAN && parameterType <= MONO_TYPE_R8)
        return ConvertNumber(object, parameterType, converted);
    switch (parameterType)
    {
    case MONO_TYPE_STRING:
        if (argumentClass != mono_get_string_class())
            return false;
        converted.pointer = object;
        return true;
    // A boxed number stays boxed here, since the parameter takes any object.
    case MONO_TYPE_OBJECT:
        converted.pointer = object;
        return true;
    // Structs and enums must be of exactly the parameter's class, because their bytes are passed
    // on uninterpreted.
    case MONO_TYPE_VALUETYPE:
        if (argumentClass != parameterClass)
            return false;
        converted.pointer = mono_object_unbox(object);
        return true;
    // The false leaves interfaces out of the test, so an argument for an interface parameter is
    // not converted here and goes to the managed fallback.
    case MONO_TYPE_CLASS:
        if (!mono_class_is_subclass_of(argumentClass, parameterClass, false))
            return false;
        converted.pointer = object;
        return true;
    default:
        return false;
    }
}

void AddMessageArgument(ScriptingInvocation& invocation, const MessageData& data)
{
    // May be null. The collision cases then still add an argument, a null one, so the argument
    // keeps its place.
    IScriptRecordConversion* const conversion = Seams::Get<IScriptRecordConversion>();
    switch (data.type)
    {
    case kMessageParamNone:
        break;
    case kMessageParamInt:
        invocation.arguments.AddInt(data.GetInt());
        break;
    // A bool travels in the message's int: 0 is false, any other value true.
    case kMessageParamBool:
        invocation.arguments.AddBoolean(data.GetInt() != 0);
        break;
    case kMessageParamFloat:
        invocation.arguments.AddFloat(data.GetFloat());
        break;
    case kMessageParamControllerColliderHit:
        invocation.arguments.AddObject(data.scriptingObject);
        break;
    case kMessageParamCollision:
        invocation.arguments.AddObject(conversion != nullptr ? conversion->ConvertCollision(*data.GetPointer<ContactRecord>())
                                                             : nullptr);
        break;
    case kMessageParamCollision2D:
        invocation.arguments.AddObject(
            conversion != nullptr ? conversion->ConvertCollision2D(*data.GetPointer<Collision2DRecord>()) : nullptr);
        break;
    // Any type not listed above is read as an engine object and passed as its managed wrapper.
    default:
        invocation.arguments.AddObject(GetOrCreateScriptingWrapper(data.GetObject()));
        break;
    }
}

// A managed-object argument must fit the handler's parameter.
bool ManagedArgumentFits(const ScriptingMethod* method, const MessageData& data, const MonoBehaviour& behaviour)
{
    // Only this message type brings a ready managed object whose class could differ from the
    // parameter. A handler without parameters has nothing to compare.
    if (data.type != kMessageParamControllerColliderHit || GetScriptingMethodParameterCount(method) == 0)
        return true;
    const ScriptingClassPtr parameter = GetScriptingMethodParameterClass(method, 0);
    // A null object counts as a mismatch and shows up as "null" in the error.
    const ScriptingClassPtr argument = data.scriptingObject != nullptr ? GetScriptingObjectClass(data.scriptingObject) : nullptr;
    if (argument != nullptr && ScriptingClassIsSubclassOf(argument, parameter))
        return true;
    ErrorStringWithID(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                   GetScriptingMethodName(method), GetScriptingClassName(parameter),
                                   argument != nullptr ? GetScriptingClassName(argument) : "null").c_str(),
                      behaviour.GetInstanceID());
    return false;
}
}

bool MonoBehaviour::CallMethodNoArgs(ScriptingMethod* method)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.logContext = GetInstanceID();
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(&exception);
    // Only the local exception is read after the invoke, as the method may have destroyed this
    // component. Callers that go on using the component need their own check.
    return exception == nullptr;
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingClassPtr klass = GetClass();
    if (GetInstance() == nullptr || klass == nullptr)
        return false;
    ScriptingMethod* method = GetScriptingManager().GetScriptingMethodRegistry().GetMethod(
        klass, name, kInstanceMethodsOnly | kMethodsWithoutArguments);
    if (method == nullptr)
        return false;
    // The outcome is dropped on purpose of the contract: true means that a method was found, even
    // if it raised.
    CallMethodNoArgs(method);
    return true;
}

ScriptingObjectPtr MonoBehaviour::CallMethodWithArgument(ScriptingMethod* method, ScriptingObjectPtr argument,
                                                         ScriptingObjectPtr* exception)
{
    *exception = nullptr;
    const int parameterCount = GetScriptingMethodParameterCount(method);
    // A method without parameters is called even when an argument was sent; the argument is
    // ignored.
    if (parameterCount == 0)
    {
        if (!IsCurrentThreadAttachedToScripting())
        {
            ErrorStringWithID("Thread is not attached to scripting runtime", GetInstanceID());
            return nullptr;
        }
        return InvokeScriptingMethod(method, GetInstance(), nullptr, exception);
    }
    // A null argument does not count as one parameter: it skips this branch and ends in the error
    // below.
    if (parameterCount == 1 && argument != nullptr)
    {
        // Has to outlive the invoke, because the argument pointer may lead into it.
        ConvertedArgument converted;
        if (ConvertArgument(method, argument, converted))
        {
            void* arguments[] = {converted.pointer};
            return InvokeScriptingMethod(method, GetInstance(), arguments, exception);
        }
        // When no direct conversion fits, the managed helper gets the target, the method name and
        // the unconverted argument. It is invoked without an instance, so the target travels as
        // the first argument.
        ScriptingMethod* invokeMember = GetScriptingManager().GetCommonClasses().invokeMember;
        if (invokeMember == nullptr)
            return nullptr;
        void* arguments[] = {AsMono(GetInstance()), AsMono(CreateScriptingString(GetScriptingMethodName(method))),
                             AsMono(argument)};
        return InvokeScriptingMethod(invokeMember, nullptr, arguments, exception);
    }
    // Sending null to a one-parameter method reports "with no parameters but the function requires
    // 1"; sending a value to a two-parameter method reports "with 1 parameter but the function
    // requires 2".
    const char* parameters = argument == nullptr ? "Calling function %s with no parameters but the function requires %d."
                                                 : "Calling function %s with 1 parameter but the function requires %d.";
    const EngineString text = FormatString("Failed to call function %s of class %s\n", GetScriptingMethodName(method),
                                           GetScriptClassName().c_str()) +
                              FormatString(parameters, GetScriptingMethodName(method), parameterCount);
    ErrorStringWithID(text.c_str(), GetInstanceID());
    return nullptr;
}

Coroutine* MonoBehaviour::InvokeMethodOrCoroutine(ScriptingMethod* method, ScriptingObjectPtr argument)
{
    if (GetInstance() == nullptr)
        return nullptr;
    // Taken before the call, since the log and the IsAlive test below need it when the component
    // may already be gone.
    const int instanceID = GetInstanceID();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = CallMethodWithArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, instanceID, "");
        return nullptr;
    }
    // A method that destroyed its own component starts no coroutine on it.
    return result != nullptr && IsAlive(this, instanceID) ? StartCoroutineFromReturnValue(method, result) : nullptr;
}

void MonoBehaviour::RenderImageFilter(Object* component, Object* source, Object* destination)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    if (!behaviour.RunDelayedStart())
        return;
    ScriptingMethod* method = behaviour.GetMethod(kRenderImageFilterSlot);
    // Checked after the deferred Start, because that script code can change the state of the
    // component.
    if (behaviour.GetInstance() == nullptr || method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.logContext = behaviour.GetInstanceID();
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(source));
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(destination));
    invocation.InvokeDefault();
}

bool MonoBehaviour::CanHandleNotifyMessage(Object* component, int messageIndex, MessageData&)
{
    const MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    // Message slots follow the fixed ones, so message 5 sits at kScriptMethodSlotCount + 5. The
    // enabled state is not considered here; HandleNotifyMessage tests it for the messages that ask
    // for it.
    return behaviour.GetInstance() != nullptr && behaviour.GetMethod(kScriptMethodSlotCount + messageIndex) != nullptr;
}

void MonoBehaviour::HandleNotifyMessage(Object* component, int messageIndex, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    ScriptingMethod* method = behaviour.GetMethod(kScriptMethodSlotCount + messageIndex);
    if (behaviour.GetInstance() == nullptr || method == nullptr)
        return;
    // A disabled component still receives a message unless the message carries the skip option.
    // Testing this before the argument check keeps a skipped message from logging a mismatch.
    if (!behaviour.GetEnabled() &&
        (GetMessageHandler().GetMessageIdentifier(messageIndex).options & kMessageOptionSkipDisabled) != 0)
        return;
    if (!ManagedArgumentFits(method, data, behaviour))
        return;
    const int instanceID = behaviour.GetInstanceID();
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.logContext = instanceID;
    AddMessageArgument(invocation, data);
    // Comes after the argument was added, since a handler may declare no parameter although the
    // message brings one.
    invocation.AdjustArgumentCount();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // A handler that destroyed its own component starts no coroutine on it.
    if (exception == nullptr && result != nullptr && IsAlive(&behaviour, instanceID))
        behaviour.StartCoroutineFromReturnValue(method, result);
}

uint32_t MonoBehaviour::GetMessageMask()
{
    if (GetInstance() == nullptr)
        return 0;
    const auto has = [this](const MessageIdentifier& message) {
        // A negative ID must not reach the table: -1 would land on the last fixed slot and report
        // an unrelated method.
        return message.messageID >= 0 && GetMethod(kScriptMethodSlotCount + message.messageID) != nullptr;
    };
    uint32_t mask = 0;
    if (has(kOnCollisionStay))
        mask |= 0x1;
    // Enter and exit share one bit while stay has its own: a script with OnCollisionStay and
    // OnCollisionExit yields 0x1 | 0x2 = 0x3. The 2D versions below share a single bit among all
    // three.
    if (has(kOnCollisionEnter) || has(kOnCollisionExit))
        mask |= 0x2;
    if (has(kOnWillRenderObject))
        mask |= 0x10;
    if (has(kOnAnimatorMove))
        mask |= 0x40;
    if (has(kOnAnimatorIK))
        mask |= 0x80;
    if (has(kOnCollisionEnter2D) || has(kOnCollisionExit2D) || has(kOnCollisionStay2D))
        mask |= 0x100;
    return mask;
}

bool MonoBehaviour::DoGUI(int layoutMode, int skinMode)
{
    ScriptingMethod* onGUI = GetMethod(kGUISlot);
    if (GetInstance() == nullptr || onGUI == nullptr)
        return false;
    // The instance is tested again because Main or Start can leave the component alive but without
    // one.
    if (!RunDelayedStart() || GetInstance() == nullptr)
        return false;
    // The pass draws with this component's control state to its end: what OnGUI destroys goes
    // when the pass is over.
    const DestructionDeferral deferral;

    IScriptGUI* const guiPass = Seams::Get<IScriptGUI>();
    ObjectGUIState* const componentState = GetGUIState();
    // The returned state has to go back through exactly one of the two end calls below, whether
    // OnGUI raises or not.
    ObjectGUIState* const savedState = guiPass != nullptr ? guiPass->BeginGUIPass(componentState) : nullptr;
    // A lambda, so that the event type is read when the pass is over and not now, before OnGUI
    // could use the event.
    const auto eventUsed = [guiPass] { return guiPass != nullptr && guiPass->GetCurrentEventType() == kUsedEventType; };
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();

    ScriptingInvocation begin(common.beginGUI);
    begin.logContext = GetInstanceID();
    begin.arguments.AddInt(skinMode);
    begin.arguments.AddInt(GetInstanceID());
    begin.arguments.AddInt(layoutMode);
    if (begin.method != nullptr)
        begin.InvokeDefault();

    ScriptingInvocationNoArgs gui(onGUI);
    gui.object = GetInstance();
    gui.logContext = GetInstanceID();
    // Logging waits, because the exception may be a signal to leave the GUI early and not an
    // error.
    gui.logException = false;
    ScriptingObjectPtr exception = nullptr;
    gui.Invoke(&exception);
    if (exception != nullptr)
    {
        void* arguments[] = {AsMono(exception)};
        ScriptingObjectPtr exitSignal = CallStaticMethodByClassName("GUIUtility", "EndGUIFromException", arguments);
        if (guiPass != nullptr)
            guiPass->EndGUIPassThroughException(savedState);
        // A boxed true from the managed helper marks the exception as such a signal: nothing is
        // logged and the result tells whether the event was used. Anything else is logged as an
        // error and gives false. The managed end call below is skipped in both cases.
        if (IsScriptingBoxedTrue(exitSignal))
            return eventUsed();
        LogScriptingException(exception, GetInstanceID(), "");
        return false;
    }

    ScriptingInvocation end(common.endGUI);
    end.logContext = GetInstanceID();
    end.arguments.AddInt(layoutMode);
    if (end.method != nullptr)
        end.InvokeDefault();
    if (guiPass != nullptr)
        guiPass->EndGUIPass(savedState);
    return eventUsed();
}
