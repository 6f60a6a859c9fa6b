/*
 * Declares the helpers through which managed tests step the 3D physics, inspect kit joints and
 * cloths, and build contacts and meshes.
 */
#pragma once

#include <string>

#include "LogCapture.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Collider;
class Mesh;
class Rigidbody;

// The native halves of the probe of PhysicsProbe.bindings.

// The capture of the running table; null between tables.
LogCapture*& RunningPhysicsTableLog();
std::string PhysicsLoggedText();
void ClearPhysicsLoggedText();
void StepPhysicsWorld(float seconds);
// Runs the fixed behaviours and then a step of 0.02 s, where StepPhysicsWorld runs the step alone.
void RunPhysicsFixedStep();
int StoredFrictionCombineOf(const ScriptingObjectArg<Object>& material);
int HingeFreeSpinWordOf(const ScriptingObjectArg<Object>& hinge);
// A joint of another kind gives -1, just as one without a kit joint does.
int KitXMotionOf(const ScriptingObjectArg<Object>& joint);
int KitSlerpDriveTypeOf(const ScriptingObjectArg<Object>& joint);
float KitBreakForceOf(const ScriptingObjectArg<Object>& joint);
ScriptingObjectPtr ConvertHandMadeContact(const ScriptingObjectArg<Rigidbody>& bodyA, const ScriptingObjectArg<Collider>& colliderA,
                                          const ScriptingObjectArg<Rigidbody>& bodyB, const ScriptingObjectArg<Collider>& colliderB,
                                          bool swapped);
// n counts the vertices along a side, not the cells: 3 gives a sheet of 2 by 2 cells.
Mesh* MakeClothSheetMesh(int n);
void SkinClothWith(const ScriptingObjectArg<Object>& skinnedCloth, const ScriptingObjectArg<Mesh>& mesh);
bool KitClothExistsOf(const ScriptingObjectArg<Object>& cloth);
bool KitClothSleepsOf(const ScriptingObjectArg<Object>& cloth);
int KitAttachedVerticesOf(const ScriptingObjectArg<Object>& cloth);
