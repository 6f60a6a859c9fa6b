/*
 * Fills the shared set of class and method pointers from a constant table, in which a row names
 * one class or method and the field that receives it. The fill walks the rows from top to bottom,
 * passes class rows to a lookup that picks its source by the row's kind, and asks the method
 * registry for the others. A lookup that finds nothing stores null and the fill goes on; only the
 * kinds marked as required log an error. Order matters for the float array class, which is built
 * from an element class that an earlier row has stored.
 */
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The kind decides two things: where a class is looked up, and whether a miss is logged. For
// methods it decides only the logging, as they share one lookup.
enum RowKind
{
    kEngineClass,          // logs when missing
    // Same lookup as kEngineClass without the message. Code that reads such a field, for example
    // collider or terrain, has to expect null.
    kOptionalEngineClass,
    // Handled exactly like kOptionalEngineClass; a missing System.Int32 would therefore leave null
    // without a log entry.
    kClass,                // any namespace, silent
    kEngineAssemblyClass,  // from the engine's assembly, not through the registry
    kGameCenterClass,      // found directly by the script manager, silent
    kMethod,               // logs when missing
    // Used for IEnumerator.get_Current, IDisposable.Dispose and the banner and interstitial
    // callbacks, whose fields may stay null without a message.
    kOptionalMethod,
    // The runtime hands this class out directly, so the names in its row are empty and unused.
    kCoreEnumClass,
    kSingleArrayClass      // after System.Single
};

// In the table a row sets exactly one of the two field pointers, and that choice, not the kind,
// tells the fill whether the row is a class or a method. Kind and pointer must therefore agree: a
// method kind with a class field would reach the default of LookUpClass and store null, and a
// class kind with a method field would search for a method with an empty name.
struct Row
{
    RowKind kind;
    const char* nameSpace;
    const char* className;
    const char* methodName;
    // A pointer to member names a field without naming an object, so one constant table can fill
    // whichever CommonScriptingClasses the caller passes.
    ScriptingClassPtr CommonScriptingClasses::*classField;
    ScriptingMethod* CommonScriptingClasses::*methodField;
};

// An entry of an existing kind needs only a field in CommonScriptingClasses and a row here. Rows
// may be moved freely except that System.Single has to stay above the kSingleArrayClass row.
// TamsoEngine.Event is listed twice on purpose of its two fields, event and guiEvent, which are
// looked up separately by the same name. The rows for methods of IEnumerator and IDisposable
// record the interface's own declaration, so a call on a given object first needs the implementing
// method, as GetVirtualScriptingMethod finds it.
const Row kRows[] = {
    {kEngineClass, "TamsoEngine", "MonoBehaviour", "", &CommonScriptingClasses::monoBehaviour, nullptr},
    {kEngineClass, "TamsoEngine", "Component", "", &CommonScriptingClasses::component, nullptr},
    {kEngineClass, "TamsoEngine", "ScriptableObject", "", &CommonScriptingClasses::scriptableObject, nullptr},
    {kEngineClass, "TamsoEngine", "Vector2", "", &CommonScriptingClasses::vector2, nullptr},
    {kEngineClass, "TamsoEngine", "Vector3", "", &CommonScriptingClasses::vector3, nullptr},
    {kEngineClass, "TamsoEngine", "Vector4", "", &CommonScriptingClasses::vector4, nullptr},
    {kEngineClass, "TamsoEngine", "Rect", "", &CommonScriptingClasses::rect, nullptr},
    {kEngineClass, "TamsoEngine", "RectOffset", "", &CommonScriptingClasses::rectOffset, nullptr},
    {kEngineClass, "TamsoEngine", "Quaternion", "", &CommonScriptingClasses::quaternion, nullptr},
    {kEngineClass, "TamsoEngine", "Matrix4x4", "", &CommonScriptingClasses::matrix4x4, nullptr},
    {kEngineClass, "TamsoEngine", "Bounds", "", &CommonScriptingClasses::bounds, nullptr},
    {kEngineClass, "TamsoEngine", "Resolution", "", &CommonScriptingClasses::resolution, nullptr},
    {kEngineClass, "TamsoEngine", "Particle", "", &CommonScriptingClasses::particle, nullptr},
    {kEngineClass, "TamsoEngine", "Color", "", &CommonScriptingClasses::color, nullptr},
    {kEngineClass, "TamsoEngine", "Color32", "", &CommonScriptingClasses::color32, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "RaycastHit", "", &CommonScriptingClasses::raycastHit, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "RaycastHit2D", "", &CommonScriptingClasses::raycastHit2D, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "AnimationState", "", &CommonScriptingClasses::animationState, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "Collider", "", &CommonScriptingClasses::collider, nullptr},
    {kEngineClass, "TamsoEngine", "Camera", "", &CommonScriptingClasses::camera, nullptr},
    {kEngineClass, "TamsoEngine", "RenderTexture", "", &CommonScriptingClasses::renderTexture, nullptr},
    {kEngineClass, "TamsoEngine", "LayerMask", "", &CommonScriptingClasses::layerMask, nullptr},
    {kEngineClass, "TamsoEngine", "SerializeField", "", &CommonScriptingClasses::serializeField, nullptr},
    {kCoreEnumClass, "", "", "", &CommonScriptingClasses::enumClass, nullptr},
    {kClass, "System.Collections", "IEnumerator", "", &CommonScriptingClasses::iEnumerator, nullptr},
    {kClass, "System", "Object", "", &CommonScriptingClasses::systemObject, nullptr},
    {kClass, "System", "IntPtr", "", &CommonScriptingClasses::intPtr, nullptr},
    {kClass, "System", "UInt16", "", &CommonScriptingClasses::uInt16, nullptr},
    {kClass, "System", "UInt32", "", &CommonScriptingClasses::uInt32, nullptr},
    {kClass, "System", "Int16", "", &CommonScriptingClasses::int16, nullptr},
    {kClass, "System", "MulticastDelegate", "", &CommonScriptingClasses::multicastDelegate, nullptr},
    {kClass, "System", "Byte", "", &CommonScriptingClasses::byteClass, nullptr},
    {kClass, "System", "Int32", "", &CommonScriptingClasses::int32, nullptr},
    {kClass, "System", "String", "", &CommonScriptingClasses::string, nullptr},
    {kClass, "System", "Single", "", &CommonScriptingClasses::floatSingle, nullptr},
    {kClass, "System", "Double", "", &CommonScriptingClasses::floatDouble, nullptr},
    {kEngineClass, "TamsoEngine", "WaitForSeconds", "", &CommonScriptingClasses::waitForSeconds, nullptr},
    {kEngineClass, "TamsoEngine", "WaitForFixedUpdate", "", &CommonScriptingClasses::waitForFixedUpdate, nullptr},
    {kEngineClass, "TamsoEngine", "WaitForEndOfFrame", "", &CommonScriptingClasses::waitForEndOfFrame, nullptr},
    {kEngineClass, "TamsoEngine", "CharacterInfo", "", &CommonScriptingClasses::characterInfo, nullptr},
    {kMethod, "TamsoEngine", "Font", "InvokeFontTextureRebuildCallback_Internal", nullptr, &CommonScriptingClasses::invokeFontTextureRebuildCallback},
    {kEngineClass, "TamsoEngine", "AssetBundleCreateRequest", "", &CommonScriptingClasses::assetBundleCreateRequest, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "WWW", "", &CommonScriptingClasses::www, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "Mesh", "", &CommonScriptingClasses::mesh, nullptr},
    {kEngineClass, "TamsoEngine", "Coroutine", "", &CommonScriptingClasses::coroutine, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "Collision", "", &CommonScriptingClasses::collision, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "ContactPoint", "", &CommonScriptingClasses::contactPoint, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "ControllerColliderHit", "", &CommonScriptingClasses::controllerColliderHit, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "Collision2D", "", &CommonScriptingClasses::collision2D, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "ContactPoint2D", "", &CommonScriptingClasses::contactPoint2D, nullptr},
    {kEngineClass, "TamsoEngine", "Event", "", &CommonScriptingClasses::event, nullptr},
    {kEngineClass, "TamsoEngine", "Object", "", &CommonScriptingClasses::engineObject, nullptr},
    {kEngineAssemblyClass, "TamsoEngine", "HideInInspector", "", &CommonScriptingClasses::hideInInspector, nullptr},
    {kEngineAssemblyClass, "TamsoEngine", "SerializePrivateVariables", "", &CommonScriptingClasses::serializePrivateVariables, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "RPC", "", &CommonScriptingClasses::rpc, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "HostData", "", &CommonScriptingClasses::hostData, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "BitStream", "", &CommonScriptingClasses::bitStream, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "NetworkPlayer", "", &CommonScriptingClasses::networkPlayer, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "NetworkViewID", "", &CommonScriptingClasses::networkViewID, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "NetworkMessageInfo", "", &CommonScriptingClasses::networkMessageInfo, nullptr},
    {kEngineClass, "TamsoEngine", "GUIStyle", "", &CommonScriptingClasses::guiStyle, nullptr},
    {kEngineClass, "TamsoEngine", "AnimationCurve", "", &CommonScriptingClasses::animationCurve, nullptr},
    {kEngineClass, "TamsoEngine", "Keyframe", "", &CommonScriptingClasses::keyframe, nullptr},
    {kEngineClass, "TamsoEngine", "BoneWeight", "", &CommonScriptingClasses::boneWeight, nullptr},
    {kMethod, "TamsoEngine", "SetupCoroutine", "InvokeMember", nullptr, &CommonScriptingClasses::invokeMember},
    {kMethod, "TamsoEngine", "SetupCoroutine", "InvokeStatic", nullptr, &CommonScriptingClasses::invokeStatic},
    {kMethod, "TamsoEngine", "AttributeHelperEngine", "CheckIsEditorScript", nullptr, &CommonScriptingClasses::checkIsEditorScript},
    {kMethod, "TamsoEngine", "StackTraceUtility", "ExtractStackTrace", nullptr, &CommonScriptingClasses::extractStackTrace},
    {kMethod, "TamsoEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal", nullptr, &CommonScriptingClasses::extractStringFromException},
    {kMethod, "TamsoEngine", "StackTraceUtility", "PostprocessStacktrace", nullptr, &CommonScriptingClasses::postprocessStacktrace},
    {kMethod, "System.Collections", "IEnumerator", "MoveNext", nullptr, &CommonScriptingClasses::iEnumeratorMoveNext},
    {kMethod, "TamsoEngine", "Application", "CallLogCallback", nullptr, &CommonScriptingClasses::callLogCallback},
    {kOptionalMethod, "System.Collections", "IEnumerator", "get_Current", nullptr, &CommonScriptingClasses::iEnumeratorGetCurrent},
    {kOptionalMethod, "System", "IDisposable", "Dispose", nullptr, &CommonScriptingClasses::iDisposableDispose},
    {kMethod, "TamsoEngine", "AttributeHelperEngine", "GetRequiredComponents", nullptr, &CommonScriptingClasses::getRequiredComponents},
    {kMethod, "TamsoEngine", "GUIUtility", "BeginGUI", nullptr, &CommonScriptingClasses::beginGUI},
    {kMethod, "TamsoEngine", "GUIUtility", "EndGUI", nullptr, &CommonScriptingClasses::endGUI},
    {kMethod, "TamsoEngine", "GUI", "CallWindowDelegate", nullptr, &CommonScriptingClasses::callWindowDelegate},
    {kOptionalEngineClass, "TamsoEngine", "Terrain", "", &CommonScriptingClasses::terrain, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "DetailPrototype", "", &CommonScriptingClasses::detailPrototype, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "TreePrototype", "", &CommonScriptingClasses::treePrototype, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "TreeInstance", "", &CommonScriptingClasses::treeInstance, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "SplatPrototype", "", &CommonScriptingClasses::splatPrototype, nullptr},
    {kEngineClass, "TamsoEngine", "AnimationEvent", "", &CommonScriptingClasses::animationEvent, nullptr},
    {kEngineClass, "TamsoEngine", "AssetBundleRequest", "", &CommonScriptingClasses::assetBundleRequest, nullptr},
    {kEngineClass, "TamsoEngine", "AsyncOperation", "", &CommonScriptingClasses::asyncOperation, nullptr},
    {kEngineClass, "TamsoEngine", "CacheIndex", "", &CommonScriptingClasses::cacheIndex, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "CachedFile", "", &CommonScriptingClasses::cachedFile, nullptr},
    {kEngineClass, "TamsoEngine", "Event", "", &CommonScriptingClasses::guiEvent, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "ImageEffectOpaque", "", &CommonScriptingClasses::imageEffectOpaque, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "ImageEffectTransformsToLDR", "", &CommonScriptingClasses::imageEffectTransformsToLDR, nullptr},
    {kMethod, "TamsoEngine", "Event", "Internal_MakeMasterEventCurrent", nullptr, &CommonScriptingClasses::makeMasterEventCurrent},
    {kMethod, "TamsoEngine", "SendMouseEvents", "DoSendMouseEvents", nullptr, &CommonScriptingClasses::doSendMouseEvents},
    {kMethod, "TamsoEngine", "StackTraceUtility", "SetProjectFolder", nullptr, &CommonScriptingClasses::setProjectFolder},
    {kEngineClass, "TamsoEngine", "Gradient", "", &CommonScriptingClasses::gradient, nullptr},
    {kEngineClass, "TamsoEngine", "GradientColorKey", "", &CommonScriptingClasses::gradientColorKey, nullptr},
    {kEngineClass, "TamsoEngine", "GradientAlphaKey", "", &CommonScriptingClasses::gradientAlphaKey, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "ProceduralPropertyDescription", "", &CommonScriptingClasses::proceduralPropertyDescription, nullptr},
    {kEngineClass, "TamsoEngine", "AnimatorStateInfo", "", &CommonScriptingClasses::animatorStateInfo, nullptr},
    {kEngineClass, "TamsoEngine", "AnimatorTransitionInfo", "", &CommonScriptingClasses::animatorTransitionInfo, nullptr},
    {kEngineClass, "TamsoEngine", "AnimationInfo", "", &CommonScriptingClasses::animationInfo, nullptr},
    {kSingleArrayClass, "", "", "", &CommonScriptingClasses::floatSingleArray, nullptr},
    {kEngineClass, "TamsoEngine", "SkeletonBone", "", &CommonScriptingClasses::skeletonBone, nullptr},
    {kEngineClass, "TamsoEngine", "HumanBone", "", &CommonScriptingClasses::humanBone, nullptr},
    {kGameCenterClass, "TamsoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "", &CommonScriptingClasses::gameCenterPlatform, nullptr},
    {kGameCenterClass, "TamsoEngine.SocialPlatforms.GameCenter", "GcScoreData", "", &CommonScriptingClasses::gcScoreData, nullptr},
    {kGameCenterClass, "TamsoEngine.SocialPlatforms.GameCenter", "GcAchievementData", "", &CommonScriptingClasses::gcAchievementData, nullptr},
    {kGameCenterClass, "TamsoEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", "", &CommonScriptingClasses::gcAchievementDescriptionData, nullptr},
    {kGameCenterClass, "TamsoEngine.SocialPlatforms.GameCenter", "GcUserProfileData", "", &CommonScriptingClasses::gcUserProfileData, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "WebCamDevice", "", &CommonScriptingClasses::webCamDevice, nullptr},
    {kEngineClass, "TamsoEngine", "Display", "", &CommonScriptingClasses::display, nullptr},
    {kMethod, "TamsoEngine", "Display", "RecreateDisplayList", nullptr, &CommonScriptingClasses::recreateDisplayList},
    {kMethod, "TamsoEngine", "Display", "FireDisplaysUpdated", nullptr, &CommonScriptingClasses::fireDisplaysUpdated},
    {kOptionalEngineClass, "TamsoEngine", "ADBannerView", "", &CommonScriptingClasses::adBannerView, nullptr},
    {kOptionalEngineClass, "TamsoEngine", "ADInterstitialAd", "", &CommonScriptingClasses::adInterstitialAd, nullptr},
    {kOptionalMethod, "TamsoEngine", "ADBannerView", "FireBannerWasClicked", nullptr, &CommonScriptingClasses::fireBannerWasClicked},
    {kOptionalMethod, "TamsoEngine", "ADBannerView", "FireBannerWasLoaded", nullptr, &CommonScriptingClasses::fireBannerWasLoaded},
    {kOptionalMethod, "TamsoEngine", "ADInterstitialAd", "FireInterstitialWasLoaded", nullptr, &CommonScriptingClasses::fireInterstitialWasLoaded},
};

// Gives the class for one row, or null when its source has none. The half-filled set is passed in
// because one kind depends on a class stored earlier; the function only reads it, and the caller
// does the storing.
ScriptingClassPtr LookUpClass(const Row& row, const CommonScriptingClasses& classes, const CommonScriptingClassSources& sources)
{
    switch (row.kind)
    {
    case kEngineClass:
    {
        ScriptingClassPtr klass = sources.types.GetType(row.nameSpace, row.className);
        // A missing Vector2 logs "Unable to find type TamsoEngine.Vector2" and null is still
        // returned, so a single stripped or renamed type does not stop the rows after it.
        if (klass == nullptr)
            ErrorString(FormatString("Unable to find type %s.%s", row.nameSpace, row.className).c_str());
        return klass;
    }
    case kOptionalEngineClass:
    // The registry is searched with the row's own namespace, so System and System.Collections need
    // no separate path.
    case kClass:
        return sources.types.GetType(row.nameSpace, row.className);
    case kEngineAssemblyClass:
        // Only the class name is passed on, so the namespace written in these rows plays no part
        // in the search. A miss is not logged here.
        return sources.findEngineClass(row.className, false);
    case kGameCenterClass:
        // Goes to the class finder with namespace and name and leaves the type registry out. A
        // missing class is not logged here, and its field becomes null.
        return sources.classFinder.FindClass(row.nameSpace, row.className);
    case kCoreEnumClass:
        // This is System.Enum, the base of managed enums.
        return AsScripting(mono_get_enum_class());
    case kSingleArrayClass:
        // Rank 1 makes the one-dimensional array, float[] in C#; rank 2 would be float[,]. The
        // null test is needed because the runtime reads the element class to build the array
        // class. If this row came before System.Single, the test would see whatever the field held
        // before the fill.
        return classes.floatSingle != nullptr ? AsScripting(mono_array_class_get(AsMono(classes.floatSingle), 1)) : nullptr;
    // Only the two method kinds end here, and the fill does not send them, since their rows have
    // no class field.
    default:
        return nullptr;
    }
}
}

// Writes the field of every row, with null for a miss, so a repeated call replaces all earlier
// pointers the table covers and leaves none of them behind. Fields without a row are not touched.
// The three registries and the engine class function in the sources must be ready before the call,
// because a lookup that fails is not tried again later.
void FillCommonScriptingClasses(CommonScriptingClasses& classes, const CommonScriptingClassSources& sources)
{
    for (const Row& row : kRows)
    {
        // This tests the pointer in the row, not the content of the field it names. A pointer to
        // the very first member still differs from null, so the position of a field in the set
        // does not matter.
        if (row.classField != nullptr)
        {
            // Stored at once rather than collected, so that later rows can read it: floatSingle is
            // in place when the row for floatSingleArray is reached.
            classes.*row.classField = LookUpClass(row, classes, sources);
            // A class row has a null method field, and going on to write through it would be
            // undefined behaviour.
            continue;
        }
        // A row carries no parameter list, so the search goes by names alone and the table cannot
        // choose between overloads. The class is found by name here as well; a method row does not
        // need a class row for its class.
        ScriptingMethod* method = sources.methods.GetMethod(row.nameSpace, row.className, row.methodName, kAnyMethod);
        // If Display.RecreateDisplayList is missing, the log reads "Unable to find method
        // RecreateDisplayList in Display". A missing IDisposable.Dispose passes silently because
        // its kind is kOptionalMethod.
        if (method == nullptr && row.kind == kMethod)
            ErrorString(FormatString("Unable to find method %s in %s", row.methodName, row.className).c_str());
        // Null is stored for a required method too, so the log entry does not spare users the
        // test. The script log forwarding does this with callLogCallback and drops the line when
        // it is null.
        classes.*row.methodField = method;
    }
}
