/*
 * Builds values whose kind and type code are fixed together at construction, so that getters and
 * comparison can pick the stored field by the code alone.
 */
#include "Platform/UserDefaults/UserDefaultsValue.h"

#include <cstring>

UserDefaultsValue UserDefaultsValue::Integer(int64_t value, char typeCode)
{
    // An unknown code becomes 'q', so an integer can never carry 'f' or '@'.
    UserDefaultsValue result(kInteger, IsIntegerTypeCode(typeCode) ? typeCode : 'q');
    result.m_Integer = value;
    return result;
}

UserDefaultsValue UserDefaultsValue::Float(float value)
{
    UserDefaultsValue result(kReal, 'f');
    result.m_Single = value;
    return result;
}

UserDefaultsValue UserDefaultsValue::Real(double value, char typeCode)
{
    if (typeCode == 'f')
        return Float(static_cast<float>(value));
    UserDefaultsValue result(kReal, 'd');
    result.m_Real = value;
    return result;
}

UserDefaultsValue UserDefaultsValue::String(std::string_view text)
{
    UserDefaultsValue result(kString, '@');
    result.m_String.assign(text.data(), text.size());
    return result;
}

bool UserDefaultsValue::IsIntegerTypeCode(char typeCode)
{
    // strchr also finds the terminating null of its list, so '\0' has to be ruled out first.
    return typeCode != '\0' && std::strchr("cCiIsSlLqQ", typeCode) != nullptr;
}

bool UserDefaultsValue::operator==(const UserDefaultsValue& other) const
{
    if (m_Kind != other.m_Kind || m_TypeCode != other.m_TypeCode)
        return false;
    switch (m_Kind)
    {
        case kInteger: return m_Integer == other.m_Integer;
        case kReal:
            // Compares bits, not numbers: 0.0 and -0.0 differ, while a NaN equals a NaN with the
            // same bits.
            return m_TypeCode == 'f' ? std::memcmp(&m_Single, &other.m_Single, sizeof(m_Single)) == 0
                                     : std::memcmp(&m_Real, &other.m_Real, sizeof(m_Real)) == 0;
        default: return m_String == other.m_String;
    }
}
