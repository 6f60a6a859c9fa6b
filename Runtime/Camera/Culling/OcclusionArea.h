#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"

// A box that marks where occlusion data was computed; at run time it only carries its values.
class OcclusionArea : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(OcclusionArea, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    OcclusionArea(MemLabelId label, ObjectCreationMode mode);

    // Size (1, 1, 1), centre (0, 0, 0), a view volume.
    void Reset() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    bool IsViewVolume() const { return m_IsViewVolume; }

private:
    Vector3f m_Size = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_IsViewVolume = true;
};

void RegisterOcclusionAreaClass();
