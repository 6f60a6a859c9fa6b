/*
 * Transfers the shader list and supplies the class callbacks that bracket the render manager's
 * life.
 */
#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Shader.h"

GraphicsSettings::GraphicsSettings(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

void GraphicsSettings::InitializeClass()
{
    InitializeRenderManager();
}

void GraphicsSettings::CleanupClass()
{
    CleanupRenderManager();
}

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}

IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

void RegisterGraphicsSettingsClass()
{
    // Both callbacks are static and touch no instance data, so registering the class is enough for
    // them to be used; the cleanup callback has to stay paired with the initialize one.
    RegisterClassImplementation<GraphicsSettings>(&GraphicsSettings::InitializeClass, nullptr,
                                                  &GraphicsSettings::CleanupClass);
}
