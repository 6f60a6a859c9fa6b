#pragma once

#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"

struct MessageData;

// A flare source at its game object's position, or, when directional, infinitely far against
// its forward direction.
class LensFlare : public Behaviour
{
    TAMSO_OBJECT_CLASS(LensFlare, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    LensFlare(MemLabelId label, ObjectCreationMode mode);

    // Class callback: "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Flare* GetFlare() const { return m_Flare; }
    void SetFlare(Flare* flare);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness);
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetFadeSpeed(float speed);
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers);
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional);
    int GetHandle() const { return m_Handle; }

    // Pushes the source's state to the flare manager while it holds a handle.
    void UpdateFlare();

private:
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);

    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    BitField m_IgnoreLayers{6u};
    bool m_Directional = false;
    int m_Handle = -1;
};

// Makes its game object's camera draw lens flares.
class FlareLayer : public Behaviour
{
    TAMSO_OBJECT_CLASS(FlareLayer, Behaviour)

public:
    FlareLayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override;
    void RemoveFromManager() override;
};

void RegisterLensFlareClasses();
