#pragma once

#include <type_traits>

#include "Runtime/Utilities/EngineString.h"

class Object;

// Damaged data: a stored value that the loader cannot keep is replaced or clamped, and says so
// with one warning naming the object (its class and name), the file it was read from (inFile:
// " in 'name'", as InFileOfObject gives it), the field, the stored value and the one used:
//
//     The TimeManager in 'mainData' stores 0 in the field Fixed Timestep; 0.0001 is used instead.
void WarnStoredValueReplaced(const Object& object, const char* inFile, const char* field, const EngineString& stored,
                             const EngineString& used);

// A number as the warnings write it ("%g": "nan", "inf", "0.0001").
EngineString StoredNumberText(double value);
// Components of a vector or rotation, "(x, y, z)".
EngineString StoredNumbersText(const float* values, int count);

// The stored numbers of one object brought into range, for a check that runs both after a load
// (every change warned, naming the object's file) and after a setter (silent):
//
//     const StoredValueCheck check = StoredValueCheck::Reporting(*this);
//     check.Keep(m_RenderingPath, std::clamp(m_RenderingPath, 0, 2), "m_RenderingPath");
class StoredValueCheck
{
public:
    static StoredValueCheck Reporting(const Object& object);
    static StoredValueCheck Silent() { return StoredValueCheck(nullptr); }
    // The same check for the fields of one element of the object, named "prefix" + field.
    StoredValueCheck Within(const EngineString& prefix) const;

    // Stores used in value, with one warning when they differ (not a number differs from every
    // number but itself).
    template<class T>
    void Keep(T& value, T used, const char* field) const
    {
        static_assert(std::is_arithmetic_v<T>);
        if (m_Object != nullptr && !SameNumber(static_cast<double>(value), static_cast<double>(used)))
            Warn(field, StoredNumberText(static_cast<double>(value)), StoredNumberText(static_cast<double>(used)));
        value = used;
    }

    // A stored value of another kind replaced (a list that cannot be empty, say): one warning
    // with the texts of the stored value and the one used.
    void Replaced(const char* field, const EngineString& stored, const EngineString& used) const
    {
        if (m_Object != nullptr)
            Warn(field, stored, used);
    }

private:
    explicit StoredValueCheck(const Object* object) : m_Object(object) {}
    static bool SameNumber(double a, double b) { return a == b || (a != a && b != b); }
    void Warn(const char* field, const EngineString& stored, const EngineString& used) const;

    const Object* m_Object;
    EngineString m_InFile;
    EngineString m_Prefix;
};
