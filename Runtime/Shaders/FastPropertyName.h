#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// A shader property name as a number, so that sheets, materials and the device compare and
// index properties by number. The names of the device's built-in parameters are their table
// position tagged in the top two bits (01 vector, 10 matrix, 11 texture); any other name is
// given the next number of a counter that starts at 0 and is never reset, and is remembered in
// a process-wide registry, so the same name gives the same number for the life of the process.
// Names are initialized on the main thread; the registry has no lock.
struct FastPropertyName
{
    static constexpr int kVectorTag = 0x40000000;
    static constexpr int kMatrixTag = static_cast<int>(0x80000000u);
    static constexpr int kTextureTag = static_cast<int>(0xC0000000u);

    int index = -1;  // -1: not initialized

    void Init(const char* name);
    // "<noninit>" for an index that names nothing.
    const char* GetName() const;
    bool IsValid() const { return index != -1; }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }

    static const char* GetTypeString() { return "FastPropertyName"; }

    // Stored as its name: one string "name", then alignment.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TempString name;
        if (!transfer.IsReading())
            name = GetName();
        transfer.Transfer(name, "name");
        transfer.Align();
        if (transfer.IsReading())
            Init(name.c_str());
    }
};

// The index of a registered name with this name hash (the last in name order when several
// match), or -1.
int FindPropertyByHash(uint32_t hash);
// The CRC-32 of the name's bytes, low 28 bits.
uint32_t GetPropertyNameHash(const char* name);
// Frees the registry and has the device free its built-in name tables (engine clean-up); a
// later Init creates them again, and the counter goes on.
void CleanupFastPropertyNames();
