#pragma once

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// Stand-ins registered under the IDs of listed classes, kept in place of the classes' own code.

// Registered as LineRenderer (120, derived from Renderer), with the renderer interface as its
// second base: a stored lightmap index and a reference to any object; it records the
// "OnLevelWasLoaded" it receives.
class TestLevelRenderer : public Tamso::Component, public BaseRenderer
{
    TAMSO_OBJECT_CLASS(LineRenderer, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    TestLevelRenderer(MemLabelId label, ObjectCreationMode mode) : Tamso::Component(label, mode), BaseRenderer(kRendererMesh) {}
    static void InitializeClass();

    void Render(int, const VertexChannelBindings&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return PPtr<Tamso::Material>(); }

    struct LevelMessage
    {
        int instanceID;
        int levelIndex;
    };
    static std::vector<LevelMessage>& ReceivedLevelMessages();

    PPtr<Object> reference;

private:
    void OnLevelWasLoaded(MessageData& data);
};

// The stand-ins, with the engine's lightmap settings.
void RegisterLoadingTestClasses();
