/*
 * Connects each container type to the transfer method that knows its layout. A transfer such as
 * StreamedBinaryWrite passes a value it does not copy as bytes to SerializeTraits<T>::Transfer,
 * which calls back the string, array, set or map method on that same transfer. That method
 * transfers the elements in turn, so nested containers recurse along the same path. The helpers at
 * the end give std::vector and dynamic_array one set of names for growing.
 */
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Serialize/Transfer/SerializeTraitsBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// The traits of strings, containers and pairs, over the structure and scalar traits.

// Strings: a 32-bit length, then the characters without terminator.
template<class Allocator>
struct SerializeTraits<std::basic_string<char, std::char_traits<char>, Allocator>>
{
    static const char* GetTypeString() { return "string"; }
    // A string's own memory is not its stream form, so arrays of strings must not count as basic
    // and be copied whole.
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // An empty string still takes the 4 bytes of its length.
    static constexpr size_t kMinimumSize = 4;

    template<class TransferFunction>
    static void Transfer(std::basic_string<char, std::char_traits<char>, Allocator>& data, TransferFunction& transfer)
    {
        // StreamedBinaryWrite turns "abc" into the length 3 and three characters, 7 bytes with no
        // padding.
        transfer.TransferString(data);
    }
};

// Arrays: a 32-bit element count, then each element.
template<class Container>
struct ArraySerializeTraits
{
    typedef typename Container::value_type Element;
    // The packed bits of std::vector<bool> have no bool objects that an Element& could bind to.
    static_assert(!std::is_same_v<Container, std::vector<bool>>, "std::vector<bool> cannot be transferred");

    static const char* GetTypeString() { return "vector"; }
    static constexpr bool kIsBasicType = false;
    // Passes through nesting: a vector of vectors of strings is false because the string trait is
    // false.
    static constexpr bool kMightContainPPtr = SerializeTraits<Element>::kMightContainPPtr;
    static constexpr size_t kMinimumSize = 4;

    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data); }
};

template<class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : ArraySerializeTraits<std::vector<T, Allocator>> {};

template<class T, size_t Align>
struct SerializeTraits<dynamic_array<T, Align>> : ArraySerializeTraits<dynamic_array<T, Align>> {};

// Sets: a 32-bit element count, then the elements in the set's order.
template<class T, class Compare, class Allocator>
struct SerializeTraits<std::set<T, Compare, Allocator>>
{
    static const char* GetTypeString() { return "set"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<T>::kMightContainPPtr;
    static constexpr size_t kMinimumSize = 4;

    // StreamedBinaryWrite casts away the constness of the elements to transfer them, so an
    // element's transfer must not change how it compares while writing.
    template<class TransferFunction>
    static void Transfer(std::set<T, Compare, Allocator>& data, TransferFunction& transfer) { transfer.TransferSTLStyleSet(data); }
};

// Maps and multimaps: a 32-bit pair count, then per pair the key and the value, in the map's order.
template<class Container>
struct MapSerializeTraits
{
    static const char* GetTypeString() { return "map"; }
    static constexpr bool kIsBasicType = false;
    // One side is enough: a map with string keys reports whatever its value type reports.
    static constexpr bool kMightContainPPtr = SerializeTraits<typename Container::key_type>::kMightContainPPtr ||
                                              SerializeTraits<typename Container::mapped_type>::kMightContainPPtr;
    static constexpr size_t kMinimumSize = 4;

    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer) { transfer.TransferSTLStyleMap(data); }
};

template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>> : MapSerializeTraits<std::map<Key, Value, Compare, Allocator>> {};

// Equal keys need no special handling, as every pair is written out with its own key.
template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
    : MapSerializeTraits<std::multimap<Key, Value, Compare, Allocator>> {};

template<class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<First>::kMightContainPPtr || SerializeTraits<Second>::kMightContainPPtr;
    // No count precedes a pair, so the minimum is just the sum: a string and a vector give 4 + 4 =
    // 8.
    static constexpr size_t kMinimumSize = SerializeTraits<First>::kMinimumSize + SerializeTraits<Second>::kMinimumSize;

    template<class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        // This order is the stream layout; swapping the two calls would change the bytes.
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// Container helpers shared by the transfer kinds.
template<class T, class Allocator>
inline void SerializeResizeArray(std::vector<T, Allocator>& data, size_t count) { data.resize(count); }

// Elements added here are left uninitialized, unlike those of the std::vector overload, so the
// caller has to fill each one before reading it.
template<class T, size_t Align>
inline void SerializeResizeArray(dynamic_array<T, Align>& data, size_t count) { data.resize_uninitialized(count); }

// Changes the capacity but not the size; elements still have to be appended afterwards.
template<class T, class Allocator>
inline void SerializeReserveArray(std::vector<T, Allocator>& data, size_t count) { data.reserve(count); }

template<class T, size_t Align>
inline void SerializeReserveArray(dynamic_array<T, Align>& data, size_t count) { data.reserve(count); }

// Appends a default value and returns it.
template<class T, class Allocator>
inline T& SerializeAppendElement(std::vector<T, Allocator>& data) { return data.emplace_back(); }

// Use the returned reference before appending again, since growth can move the elements.
template<class T, size_t Align>
inline T& SerializeAppendElement(dynamic_array<T, Align>& data) { return data.push_back(T()); }

// Values whose stream bytes are their memory: arrays of them are copied whole.
template<class T>
inline constexpr bool kIsBulkTransferable =
    (SerializeTraits<T>::kIsBasicType && !std::is_same_v<T, bool>) || kIsTransferredAsBytes<T>;
