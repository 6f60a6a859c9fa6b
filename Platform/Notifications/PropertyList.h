#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A property-list value: dictionary, array, string, data, date or number. A number keeps the
// one-character code of the type it was made from ('c' bool, 'd' double, 'f' float, 'i' int,
// 'q' 64-bit int; any other code is kept as given). kUnsupported stands for a value of a type
// property lists cannot hold.
class PropertyList
{
public:
    enum class Type
    {
        kDictionary,
        kArray,
        kString,
        kData,
        kDate,
        kNumber,
        kUnsupported
    };
    typedef std::pair<PropertyList, PropertyList> Entry;

    static PropertyList Dictionary(std::vector<Entry> entries = {});
    static PropertyList Array(std::vector<PropertyList> elements = {});
    static PropertyList String(std::string_view text);
    static PropertyList Data(std::vector<uint8_t> bytes);
    // Seconds since 1 January 2001, 00:00 UTC.
    static PropertyList Date(double seconds);
    static PropertyList Bool(bool value);
    static PropertyList Int(int32_t value);
    static PropertyList Int64(int64_t value);
    static PropertyList Float(float value);
    static PropertyList Double(double value);
    static PropertyList Number(char typeCode, double value);
    static PropertyList Unsupported();

    Type GetType() const { return m_Type; }
    const std::string& GetString() const { return m_Text; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    double GetDate() const { return m_Real; }
    char GetNumberType() const { return m_NumberType; }
    // The number as a 64-bit integer (truncated) or as a double.
    int64_t GetInteger() const;
    double GetReal() const;
    bool GetBool() const { return GetInteger() != 0; }
    const std::vector<PropertyList>& GetElements() const { return m_Elements; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

    // The value under the string key of a dictionary; null when absent or not a dictionary.
    const PropertyList* Find(std::string_view key) const;
    // Adds or replaces the value under the key of a dictionary.
    void Set(const PropertyList& key, PropertyList value);
    void Append(PropertyList element) { m_Elements.push_back(std::move(element)); }

    bool operator==(const PropertyList& other) const;

private:
    Type m_Type = Type::kUnsupported;
    char m_NumberType = 0;
    bool m_IsInteger = false;
    int64_t m_Integer = 0;
    double m_Real = 0.0;
    std::string m_Text;
    std::vector<uint8_t> m_Data;
    std::vector<PropertyList> m_Elements;
    std::vector<Entry> m_Entries;
};
