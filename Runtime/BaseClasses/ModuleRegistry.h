#pragma once

// The static module table: each optional subsystem (navigation, legacy animation, 3D physics,
// terrain, 2D physics, audio) registers its class registration and its script bindings here,
// so the core never links to it. Main thread only.

// Records the module's classes in the class list; receives the context pointer of the walk.
typedef void (*ModuleClassRegistration)(void* context);
// Registers the module's internal calls with the scripting runtime.
typedef void (*ModuleInternalCallRegistration)();

struct ModuleRegistration
{
    ModuleClassRegistration registerClasses;
    ModuleInternalCallRegistration registerInternalCalls;
};

class ModuleRegistry
{
public:
    enum { kCapacity = 10 };

    // Appends the module; an eleventh is logged and left out.
    void RegisterModule(const ModuleRegistration& module);
    // The installed built-in registration functions, in BuiltinModule order.
    void RegisterStaticModules();
    // Each walk first registers the built-in modules when the table is empty, then calls the
    // non-null callbacks in table order.
    void RegisterModuleClasses(void* context);
    void RegisterModuleInternalCalls();

    int GetModuleCount() const { return m_Count; }
    const ModuleRegistration& GetModule(int index) const { return m_Modules[index]; }

private:
    ModuleRegistration m_Modules[kCapacity] = {};
    int m_Count = 0;
};

// The built-in modules, in their registration order.
enum BuiltinModule
{
    kNavigationModule,
    kLegacyAnimationModule,
    kPhysicsModule,
    kTerrainModule,
    kPhysics2DModule,
    kAudioModule,
    kBuiltinModuleCount
};

// A built-in module's own registration function: it registers the module in the table. Each
// subsystem installs its function before engine start-up; a module without one is absent.
typedef void (*BuiltinModuleRegistration)(ModuleRegistry& registry);
void SetBuiltinModuleRegistration(BuiltinModule module, BuiltinModuleRegistration registration);

// The process's table.
ModuleRegistry& GetModuleRegistry();
void RegisterModule(const ModuleRegistration& module);
// Called at the end of the engine's class registration.
void RegisterModuleClasses(void* context);
// Called after the engine's own internal calls are registered.
void RegisterModuleInternalCalls();
