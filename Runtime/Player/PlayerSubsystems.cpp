#include "Runtime/Player/PlayerSubsystems.h"

#include "Runtime/IMGUI/GUIManager.h"
#include "Bindings/GUI/GUICalls.h"
#include "Runtime/Loading/Services/UserAuthorization.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Utilities/Seam.h"

namespace PlayerSubsystems
{
void InitializeShaders()
{
    InitializeDefaultShader();
}

void CleanupShaders()
{
    ::CleanupShaders();
}

void InitializeGUI()
{
    InitGUIManager();
    Seams::Set<IAuthorizationDialogSource>(&GetUserAuthorizationManager());
}

void CleanupGUI()
{
    Seams::Set<IAuthorizationDialogSource>(nullptr);
    CleanupGUIManager();
}

void ProcessGUIInputEvents()
{
    if (GUIManager* const manager = GetGUIManagerPtr())
        manager->ProcessInputEvents();
}

void RepaintGUI()
{
    if (GUIManager* const manager = GetGUIManagerPtr())
        manager->Repaint();
}

bool GetGUIMouseUsed()
{
    const GUIManager* const manager = GetGUIManagerPtr();
    return manager != nullptr && manager->GetMouseUsed();
}

void CheckGUIScriptingRecords()
{
    CheckDrawTextureArgumentsLayout();
}

void ExpireUnusedGUILayouts()
{
    TextMeshGenerator::ExpireUnused();
}

void FlushGUILayouts()
{
    TextMeshGenerator::Flush();
}
}
