#include "Platform/Notifications/PropertyList.h"

PropertyList PropertyList::Dictionary(std::vector<Entry> entries)
{
    PropertyList value;
    value.m_Type = Type::kDictionary;
    value.m_Entries = std::move(entries);
    return value;
}

PropertyList PropertyList::Array(std::vector<PropertyList> elements)
{
    PropertyList value;
    value.m_Type = Type::kArray;
    value.m_Elements = std::move(elements);
    return value;
}

PropertyList PropertyList::String(std::string_view text)
{
    PropertyList value;
    value.m_Type = Type::kString;
    value.m_Text = text;
    return value;
}

PropertyList PropertyList::Data(std::vector<uint8_t> bytes)
{
    PropertyList value;
    value.m_Type = Type::kData;
    value.m_Data = std::move(bytes);
    return value;
}

PropertyList PropertyList::Date(double seconds)
{
    PropertyList value;
    value.m_Type = Type::kDate;
    value.m_Real = seconds;
    return value;
}

PropertyList PropertyList::Bool(bool value)
{
    PropertyList number = Int64(value ? 1 : 0);
    number.m_NumberType = 'c';
    return number;
}

PropertyList PropertyList::Int(int32_t value)
{
    PropertyList number = Int64(value);
    number.m_NumberType = 'i';
    return number;
}

PropertyList PropertyList::Int64(int64_t value)
{
    PropertyList number;
    number.m_Type = Type::kNumber;
    number.m_NumberType = 'q';
    number.m_IsInteger = true;
    number.m_Integer = value;
    number.m_Real = static_cast<double>(value);
    return number;
}

PropertyList PropertyList::Float(float value)
{
    PropertyList number = Double(value);
    number.m_NumberType = 'f';
    return number;
}

PropertyList PropertyList::Double(double value)
{
    return Number('d', value);
}

PropertyList PropertyList::Number(char typeCode, double value)
{
    PropertyList number;
    number.m_Type = Type::kNumber;
    number.m_NumberType = typeCode;
    number.m_Real = value;
    number.m_Integer = static_cast<int64_t>(value);
    return number;
}

PropertyList PropertyList::Unsupported()
{
    return PropertyList();
}

int64_t PropertyList::GetInteger() const
{
    return m_IsInteger ? m_Integer : static_cast<int64_t>(m_Real);
}

double PropertyList::GetReal() const
{
    return m_IsInteger ? static_cast<double>(m_Integer) : m_Real;
}

const PropertyList* PropertyList::Find(std::string_view key) const
{
    for (const Entry& entry : m_Entries)
        if (entry.first.m_Type == Type::kString && entry.first.m_Text == key)
            return &entry.second;
    return nullptr;
}

void PropertyList::Set(const PropertyList& key, PropertyList value)
{
    for (Entry& entry : m_Entries)
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    m_Entries.emplace_back(key, std::move(value));
}

bool PropertyList::operator==(const PropertyList& other) const
{
    return m_Type == other.m_Type && m_NumberType == other.m_NumberType && GetInteger() == other.GetInteger() &&
           GetReal() == other.GetReal() && m_Text == other.m_Text && m_Data == other.m_Data && m_Elements == other.m_Elements &&
           m_Entries == other.m_Entries;
}
