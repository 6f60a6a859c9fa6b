#pragma once

class ModuleRegistry;

// The legacy animation module: the animation classes' implementations and their registration.

// Gives the engine class list the implementations of the animation classes built so far:
// Animation, Motion, AnimationClip, RuntimeAnimatorController, AnimatorController and Animator.
void SupplyLegacyAnimationClassImplementations();
// The module's class registration: supplies the implementations and records the module's
// class list; the other classes of the list join it at their places without one.
void RegisterLegacyAnimationClasses(void* context);
// The built-in module's registration function; the module has no internal calls of its own.
void RegisterLegacyAnimationModule(ModuleRegistry& registry);
// Gives the core RegisterLegacyAnimationModule as its legacy animation module's registration;
// before engine start-up.
void InstallLegacyAnimationModule();
