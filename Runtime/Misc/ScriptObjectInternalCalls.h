#pragma once

// The native halves of the scripts' object operations: Destroy, DestroyObject, DestroyImmediate and
// the FindObjectsOfType family of Object; GetComponent, GetComponents and the messages of
// GameObject and Component; CreateInstance of ScriptableObject; Load, LoadAll, GetBuiltinResource,
// LoadAssetAtPath, UnloadAsset and FindObjectsOfTypeAll of Resources. Part of the application's
// internal-call registration.
void RegisterScriptObjectInternalCalls();
