#pragma once

#include <map>
#include <set>
#include <string>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

// The bytes of one procedural package, shared by every procedural material of its graphs, and
// the linked blobs kept under the materials' prototype names.
class SubstanceArchive : public NamedObject
{
    TAMSO_OBJECT_CLASS(SubstanceArchive, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    SubstanceArchive(MemLabelId label, ObjectCreationMode mode);
    // Waits for the computations of the archive's materials, then frees the kept blobs.
    ~SubstanceArchive() override;

    void AwakeAfterLoad(AwakeFromLoadMode) override {}

    const uint8_t* GetPackageData() const { return m_PackageData.data(); }
    size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(const uint8_t* data, size_t size) { m_PackageData.assign(data, data + size); }

    // A copy of the blob under the name; false with a warning when the name has one already or
    // the copy cannot be allocated.
    bool SaveLinkedData(const std::string& prototypeName, const void* blob, size_t size);
    bool HasLinkedData(const std::string& prototypeName) const;
    // The kept blob and its size, or null.
    const void* GetLinkedData(const std::string& prototypeName, size_t* size = nullptr) const;

    // Set while the package is pushed into the linking pass under way.
    bool IsPushed() const { return m_Pushed; }
    void SetPushed(bool pushed) { m_Pushed = pushed; }
    std::set<std::string>& GetPushedPrototypes() { return m_PushedPrototypes; }

private:
    struct KeptBlob
    {
        void* data = nullptr;
        size_t size = 0;
    };

    dynamic_array<uint8_t> m_PackageData{kMemSubstance};
    bool m_Pushed = false;
    std::set<std::string> m_PushedPrototypes;
    std::map<std::string, KeptBlob> m_LinkedBlobs;
};

// The class with its start-up and shut-down callbacks, which make and destroy the generation system.
void RegisterSubstanceArchiveClass();
