#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Behaviour.h"

struct MessageData;

// A glowing disc around its game object's position, drawn by the scene's halo manager.
class Halo : public Behaviour
{
    TAMSO_OBJECT_CLASS(Halo, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Halo(MemLabelId label, ObjectCreationMode mode);

    // Class callback: "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    int GetHandle() const { return m_Handle; }

    // Pushes position, colour, size and layer to the halo manager.
    void UpdateHalo();

private:
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);

    ColorRGBA32 m_Color = ColorRGBA32(128, 128, 128, 255);
    float m_Size = 5.0f;
    int m_Handle = 0;
};

// Marks a camera as one that draws halos; it has no state of its own.
class HaloLayer : public Behaviour
{
    TAMSO_OBJECT_CLASS(HaloLayer, Behaviour)

public:
    HaloLayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

void RegisterHaloClasses();
