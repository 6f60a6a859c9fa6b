/*
 * Defines the engine's messages as global objects, each with a name and, where needed, option
 * flags, a parameter type and a further type name. Senders such as GameObject pass one of them
 * along with a MessageData, and its messageID selects the receiving classes. The order of
 * construction holds within this list only; C++ does not fix it against globals defined elsewhere,
 * so another global's constructor must not rely on these.
 */
#include "Runtime/Scene/EngineMessages.h"

#include "Runtime/BaseClasses/ClassIDs.h"

// Constructed in this order at program start, before any engine code runs.
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", kMessageOptionScripts, ClassID(Collider));
MessageIdentifier kOnTriggerExit("OnTriggerExit", kMessageOptionScripts, ClassID(Collider));
MessageIdentifier kOnTriggerStay("OnTriggerStay", kMessageOptionScripts, ClassID(Collider));
// Collision messages declare a parameter kind of their own, where the trigger messages declare the
// class ID of the object passed.
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", kMessageOptionScripts, kMessageParamCollision);
MessageIdentifier kOnCollisionExit("OnCollisionExit", kMessageOptionScripts, kMessageParamCollision);
MessageIdentifier kOnCollisionStay("OnCollisionStay", kMessageOptionScripts, kMessageParamCollision);
// The 2D messages are identifiers of their own with their own parameter types, so a receiver of
// the 3D message does not get the 2D one.
MessageIdentifier kOnCollisionEnter2D("OnCollisionEnter2D", kMessageOptionScripts, kMessageParamCollision2D);
MessageIdentifier kOnCollisionExit2D("OnCollisionExit2D", kMessageOptionScripts, kMessageParamCollision2D);
MessageIdentifier kOnCollisionStay2D("OnCollisionStay2D", kMessageOptionScripts, kMessageParamCollision2D);
MessageIdentifier kOnTriggerEnter2D("OnTriggerEnter2D", kMessageOptionScripts, ClassID(Collider2D));
MessageIdentifier kOnTriggerExit2D("OnTriggerExit2D", kMessageOptionScripts, ClassID(Collider2D));
MessageIdentifier kOnTriggerStay2D("OnTriggerStay2D", kMessageOptionScripts, ClassID(Collider2D));
MessageIdentifier kOnJointBreak("OnJointBreak", kMessageOptionScripts, kMessageParamFloat);
// The options are written as 0 just to reach the third argument; the message does not have the
// scripts flag.
MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, kMessageParamInt);
MessageIdentifier kOnParticleCollision("OnParticleCollision", kMessageOptionScripts, ClassID(GameObject));
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity");
// Of the four mesh messages only this one declares a parameter, the mesh itself.
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 0, ClassID(Mesh));
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds");
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh");
// GameObject sends this for a new layer and for a new tag alike, with empty data, so a receiver
// has to read the current values itself.
MessageIdentifier kOnLayersChanged("OnLayersChanged");
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", kMessageOptionNoID);
// Declared as Component whatever the concrete class; GameObject::AddComponentInternal builds its
// data with the same class ID, and the two must agree.
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, ClassID(Component));
MessageIdentifier kOnBecameVisible("OnBecameVisible", kMessageOptionScripts);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", kMessageOptionScripts);
// From here to OnPreRender two flags are combined. The two visibility messages above have the
// scripts flag alone, so they are no pattern for these.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kMessageOptionScripts | kMessageOptionSkipDisabled);
MessageIdentifier kOnPreCull("OnPreCull", kMessageOptionScripts | kMessageOptionSkipDisabled);
MessageIdentifier kOnPostRender("OnPostRender", kMessageOptionScripts | kMessageOptionSkipDisabled);
MessageIdentifier kOnPreRender("OnPreRender", kMessageOptionScripts | kMessageOptionSkipDisabled);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", kMessageOptionScripts,
                                         kMessageParamControllerColliderHit);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", kMessageOptionScripts | kMessageOptionSkipDisabled);
// Separate from OnAnimatorMove so that a sender can address each on its own: this one has a
// parameter and no scripts flag, the other the reverse.
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", 0, kMessageParamAnimatorMove);
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", kMessageOptionScripts | kMessageOptionSkipDisabled, kMessageParamInt);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider");
MessageIdentifier kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", 0, ClassID(Rigidbody2D));
// The parameter is a plain int and the fourth argument names the type it stands for. The int alone
// would not tell a player here from the error in OnFailedToConnect.
MessageIdentifier kOnServerInitialized("OnServerInitialized", kMessageOptionScripts, kMessageParamInt, "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", kMessageOptionScripts, kMessageParamInt, "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", kMessageOptionScripts);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", kMessageOptionScripts, kMessageParamInt, "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", kMessageOptionScripts, kMessageParamInt,
                                          "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", kMessageOptionScripts, kMessageParamInt,
                                   "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kMessageOptionScripts,
                                                 kMessageParamInt, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kMessageOptionScripts,
                                                kMessageParamInt, "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", kMessageOptionScripts, kMessageParamInt,
                                     "MasterServerEvent");
// An int without a type name is just a number, unlike in the network messages above.
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", kMessageOptionScripts, kMessageParamInt);
MessageIdentifier kOnApplicationPause("OnApplicationPause", kMessageOptionScripts, kMessageParamBool);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", kMessageOptionScripts, kMessageParamBool);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", kMessageOptionScripts);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", kMessageOptionScripts, kMessageParamInt, "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", kMessageOptionScripts, kMessageParamInt);
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", kMessageOptionScripts, kMessageParamInt);
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController");
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion");
// The one entry that skips disabled receivers without being a script message; the two flags are
// independent.
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", kMessageOptionSkipDisabled, kMessageParamVelocityChange);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar");
