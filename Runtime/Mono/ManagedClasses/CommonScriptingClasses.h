#pragma once

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

struct ScriptingMethod;
class ScriptingTypeRegistry;
class ScriptingMethodRegistry;
class IScriptingTypeProvider;

// The engine's classes and methods that native code uses directly, looked up once per reload.
struct CommonScriptingClasses
{
    ScriptingClassPtr monoBehaviour;
    ScriptingClassPtr component;
    ScriptingClassPtr scriptableObject;
    ScriptingClassPtr vector2;
    ScriptingClassPtr vector3;
    ScriptingClassPtr vector4;
    ScriptingClassPtr rect;
    ScriptingClassPtr rectOffset;
    ScriptingClassPtr quaternion;
    ScriptingClassPtr matrix4x4;
    ScriptingClassPtr bounds;
    ScriptingClassPtr resolution;
    ScriptingClassPtr particle;
    ScriptingClassPtr color;
    ScriptingClassPtr color32;
    ScriptingClassPtr raycastHit;
    ScriptingClassPtr raycastHit2D;
    ScriptingClassPtr animationState;
    ScriptingClassPtr collider;
    ScriptingClassPtr camera;
    ScriptingClassPtr renderTexture;
    ScriptingClassPtr layerMask;
    ScriptingClassPtr serializeField;
    ScriptingClassPtr enumClass;
    ScriptingClassPtr iEnumerator;
    ScriptingClassPtr systemObject;
    ScriptingClassPtr intPtr;
    ScriptingClassPtr uInt16;
    ScriptingClassPtr uInt32;
    ScriptingClassPtr int16;
    ScriptingClassPtr multicastDelegate;
    ScriptingClassPtr byteClass;
    ScriptingClassPtr int32;
    ScriptingClassPtr string;
    ScriptingClassPtr floatSingle;
    ScriptingClassPtr floatDouble;
    ScriptingClassPtr waitForSeconds;
    ScriptingClassPtr waitForFixedUpdate;
    ScriptingClassPtr waitForEndOfFrame;
    ScriptingClassPtr characterInfo;
    ScriptingMethod* invokeFontTextureRebuildCallback;
    ScriptingClassPtr assetBundleCreateRequest;
    ScriptingClassPtr www;
    ScriptingClassPtr mesh;
    ScriptingClassPtr coroutine;
    ScriptingClassPtr collision;
    ScriptingClassPtr contactPoint;
    ScriptingClassPtr controllerColliderHit;
    ScriptingClassPtr collision2D;
    ScriptingClassPtr contactPoint2D;
    ScriptingClassPtr event;
    ScriptingClassPtr engineObject;
    ScriptingClassPtr hideInInspector;
    ScriptingClassPtr serializePrivateVariables;
    ScriptingClassPtr rpc;
    ScriptingClassPtr hostData;
    ScriptingClassPtr bitStream;
    ScriptingClassPtr networkPlayer;
    ScriptingClassPtr networkViewID;
    ScriptingClassPtr networkMessageInfo;
    ScriptingClassPtr guiStyle;
    ScriptingClassPtr animationCurve;
    ScriptingClassPtr keyframe;
    ScriptingClassPtr boneWeight;
    ScriptingMethod* invokeMember;
    ScriptingMethod* invokeStatic;
    ScriptingMethod* checkIsEditorScript;
    ScriptingMethod* extractStackTrace;
    ScriptingMethod* extractStringFromException;
    ScriptingMethod* postprocessStacktrace;
    ScriptingMethod* iEnumeratorMoveNext;
    ScriptingMethod* callLogCallback;
    ScriptingMethod* iEnumeratorGetCurrent;
    ScriptingMethod* iDisposableDispose;
    ScriptingMethod* getRequiredComponents;
    ScriptingMethod* beginGUI;
    ScriptingMethod* endGUI;
    ScriptingMethod* callWindowDelegate;
    ScriptingClassPtr terrain;
    ScriptingClassPtr detailPrototype;
    ScriptingClassPtr treePrototype;
    ScriptingClassPtr treeInstance;
    ScriptingClassPtr splatPrototype;
    ScriptingClassPtr animationEvent;
    ScriptingClassPtr assetBundleRequest;
    ScriptingClassPtr asyncOperation;
    ScriptingClassPtr cacheIndex;
    ScriptingClassPtr cachedFile;
    ScriptingClassPtr guiEvent;
    ScriptingClassPtr imageEffectOpaque;
    ScriptingClassPtr imageEffectTransformsToLDR;
    ScriptingMethod* makeMasterEventCurrent;
    ScriptingMethod* doSendMouseEvents;
    ScriptingMethod* setProjectFolder;
    ScriptingClassPtr gradient;
    ScriptingClassPtr gradientColorKey;
    ScriptingClassPtr gradientAlphaKey;
    ScriptingClassPtr proceduralPropertyDescription;
    ScriptingClassPtr animatorStateInfo;
    ScriptingClassPtr animatorTransitionInfo;
    ScriptingClassPtr animationInfo;
    ScriptingClassPtr floatSingleArray;
    ScriptingClassPtr skeletonBone;
    ScriptingClassPtr humanBone;
    ScriptingClassPtr gameCenterPlatform;
    ScriptingClassPtr gcScoreData;
    ScriptingClassPtr gcAchievementData;
    ScriptingClassPtr gcAchievementDescriptionData;
    ScriptingClassPtr gcUserProfileData;
    ScriptingClassPtr webCamDevice;
    ScriptingClassPtr display;
    ScriptingMethod* recreateDisplayList;
    ScriptingMethod* fireDisplaysUpdated;
    ScriptingClassPtr adBannerView;
    ScriptingClassPtr adInterstitialAd;
    ScriptingMethod* fireBannerWasClicked;
    ScriptingMethod* fireBannerWasLoaded;
    ScriptingMethod* fireInterstitialWasLoaded;

    void Clear() { *this = CommonScriptingClasses(); }
};

// Where the lookups of the table go: the registries, the script manager's class search and its
// engine-assembly search (which logs its own message unless optional).
struct CommonScriptingClassSources
{
    ScriptingTypeRegistry& types;
    ScriptingMethodRegistry& methods;
    IScriptingTypeProvider& classFinder;
    ScriptingClassPtr (*findEngineClass)(const char* name, bool optional);
};

// Fills every row; missing rows stay null, some of them with an error.
void FillCommonScriptingClasses(CommonScriptingClasses& classes, const CommonScriptingClassSources& sources);
