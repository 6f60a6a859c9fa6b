#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class Shader;

// The global manager of the rendering side (manager-context slot 6): the shaders kept in every
// build, which nothing reads at run time. Its class initialize and cleanup callbacks create and
// destroy the render manager, so that it exists whether or not such an object is loaded.
class GraphicsSettings : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(GraphicsSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    GraphicsSettings(MemLabelId label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    // Keeps the list.
    void Reset() override {}

    const dynamic_array<PPtr<Shader>>& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }
    void SetAlwaysIncludedShaders(const dynamic_array<PPtr<Shader>>& shaders)
    {
        m_AlwaysIncludedShaders = shaders;
    }

private:
    dynamic_array<PPtr<Shader>> m_AlwaysIncludedShaders{kMemRenderer};
};

void RegisterGraphicsSettingsClass();
