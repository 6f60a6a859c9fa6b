#pragma once

class ModuleRegistry;

// The navigation module: its classes' implementations and their registration.

// Supplies the implementations of the navigation classes to the engine class list.
void SupplyNavigationClassImplementations();
// The module's class registration: records the navigation class list.
void RegisterNavigationClasses(void* context);
void RegisterNavigationModule(ModuleRegistry& registry);
// Gives RegisterNavigationModule as the navigation module's registration.
void InstallNavigationModule();
