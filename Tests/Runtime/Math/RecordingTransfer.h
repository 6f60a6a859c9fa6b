#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Records what a Transfer function hands over: each scalar field's name, meta flags and raw
// 4-byte value, and the version set. As a reader it feeds the recorded values back in order.
class RecordingTransfer
{
public:
    struct Field
    {
        std::string name;
        uint32_t metaFlags;
        uint32_t bits;
    };

    explicit RecordingTransfer(bool reading = false) : m_Reading(reading) {}

    bool IsReading() const { return m_Reading; }
    void SetVersion(int version) { m_Version = version; }
    void Align() {}

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        if constexpr (sizeof(T) == 4 && std::is_arithmetic_v<T>)
        {
            if (m_Reading)
            {
                std::memcpy(&data, &fields.at(m_Next++).bits, 4);
                return;
            }
            Field field{name, metaFlags, 0};
            std::memcpy(&field.bits, &data, 4);
            fields.push_back(field);
        }
        else
        {
            const size_t first = fields.size();
            data.Transfer(*this);
            for (size_t i = first; i < fields.size(); ++i)
                {
                fields[i].name = std::string(name) + "." + fields[i].name;
                fields[i].metaFlags |= metaFlags;
            }
        }
    }

    int Version() const { return m_Version; }

    std::vector<Field> fields;

private:
    bool m_Reading;
    size_t m_Next = 0;
    int m_Version = 1;
};
