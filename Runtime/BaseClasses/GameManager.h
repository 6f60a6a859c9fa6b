#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// The base of the engine's singletons, reached through the manager context.
class GameManager : public Object
{
    TAMSO_OBJECT_CLASS(GameManager, Object)

public:
    GameManager(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    // Clears every manager-context slot that holds this manager.
    ~GameManager() override;

    // Overridden by the networking managers.
    virtual void NetworkShutdown() {}
    virtual void NetworkUpdate() {}
};

// One instance per loaded level, such as the render settings.
class LevelGameManager : public GameManager
{
    TAMSO_OBJECT_CLASS(LevelGameManager, GameManager)

public:
    LevelGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}

    // The class name.
    const char* GetName() const override;
};

// One instance per project, such as the time manager.
class GlobalGameManager : public GameManager
{
    TAMSO_OBJECT_CLASS(GlobalGameManager, GameManager)

public:
    GlobalGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}

    // The class name.
    const char* GetName() const override;
};
