#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// One value of the user defaults: a number with the type code of its C type, or a string.
// Integer codes: 'c' char (booleans), 'C', 's', 'S', 'i', 'I', 'l', 'L', 'q', 'Q'; real codes: 'f'
// float, 'd' double.
class UserDefaultsValue
{
public:
    enum Kind
    {
        kInteger,
        kReal,
        kString
    };

    static UserDefaultsValue Integer(int64_t value, char typeCode = 'i');
    static UserDefaultsValue Boolean(bool value) { return Integer(value ? 1 : 0, 'c'); }
    static UserDefaultsValue Float(float value);
    // A double ('d'), or a float ('f') rounded from the value.
    static UserDefaultsValue Real(double value, char typeCode);
    static UserDefaultsValue String(std::string_view text);

    static bool IsIntegerTypeCode(char typeCode);
    static bool IsRealTypeCode(char typeCode) { return typeCode == 'f' || typeCode == 'd'; }

    Kind GetKind() const { return m_Kind; }
    bool IsNumber() const { return m_Kind != kString; }
    // The number's type code; '@' for a string.
    char GetTypeCode() const { return m_TypeCode; }

    // The stored forms; each is 0 for the other kinds.
    int64_t GetInteger() const { return m_Integer; }
    double GetReal() const { return m_TypeCode == 'f' ? static_cast<double>(m_Single) : m_Real; }
    // A float exactly as stored; a double rounded to float.
    float GetFloat() const { return m_TypeCode == 'f' ? m_Single : static_cast<float>(m_Real); }
    const EngineString& GetString() const { return m_String; }

    bool operator==(const UserDefaultsValue& other) const;

private:
    UserDefaultsValue(Kind kind, char typeCode) : m_Kind(kind), m_TypeCode(typeCode) {}

    Kind m_Kind;
    char m_TypeCode;
    int64_t m_Integer = 0;
    double m_Real = 0.0;
    float m_Single = 0.0f;
    EngineString m_String;
};
