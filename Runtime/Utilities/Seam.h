#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The seams: the named slots through which a lower layer reaches the layer above it. The layer
// above fills a slot with its implementation (it keeps owning it) and empties it again; the lower
// layer reads the slot and skips its call while the slot is empty. Every seam is listed in one
// process-wide list as its file is initialized, with its name and what the player needs of it,
// so that start-up and its tests can check the whole set without a list of their own.
//
// There is one seam per interface, reached by every layer as Seams::Get<IInterface>() and
// filled with Seams::Set<IInterface>(implementation). The header of the interface declares it
// after the interface,
//
//     template<> Seam<IRenderTextureCameras> Seams::Slot<IRenderTextureCameras>;
//
// and one source of the layer that reads it defines it, with its name and need, and lists it:
//
//     template<> constinit Seam<IRenderTextureCameras> Seams::Slot<IRenderTextureCameras>{"IRenderTextureCameras", SeamNeed::kRequired};
//     const SeamListing s_RenderTextureSeams{Seams::Slot<IRenderTextureCameras>};

// What the player needs of a seam once its start-up has finished.
enum class SeamNeed : uint8_t
{
    kRequired,  // filled by start-up and kept filled while the player runs
    kOptional,  // filled only by some programs or only while a caller asks for it
    kTests,     // filled only by test programs, with a stand-in: the player leaves it empty
    kUnused,    // kept for the layout of its table: nothing fills it or reads it in this player
};

// One listed seam. The list only reads it, from the main thread.
class SeamEntry
{
public:
    SeamEntry(const SeamEntry&) = delete;
    SeamEntry& operator=(const SeamEntry&) = delete;

    const char* GetName() const { return m_Name; }
    SeamNeed GetNeed() const { return m_Need; }
    virtual bool IsFilled() const = 0;
    // The entry listed before this one, null after the first.
    const SeamEntry* GetNext() const { return m_Next; }

protected:
    constexpr SeamEntry(const char* name, SeamNeed need) : m_Name(name), m_Need(need) {}
    ~SeamEntry() = default;

private:
    friend class SeamListing;

    const char* m_Name;
    SeamNeed m_Need;
    const SeamEntry* m_Next = nullptr;
};

// A seam holding one interface (or one function) of the layer above. Any thread may read it;
// the layer above sets it on the main thread.
template<class Interface>
class Seam final : public SeamEntry
{
public:
    constexpr Seam(const char* name, SeamNeed need) : SeamEntry(name, need) {}

    Interface* Get() const { return m_Target.load(std::memory_order_acquire); }
    // Null empties the seam.
    void Set(Interface* target) { m_Target.store(target, std::memory_order_release); }
    bool IsFilled() const override { return Get() != nullptr; }

private:
    std::atomic<Interface*> m_Target{nullptr};
};

// Every seam of an interface, by its type.
class Seams
{
public:
    Seams() = delete;

    // Null while the seam is empty.
    template<class Interface>
    static Interface* Get()
    {
        return Slot<Interface>.Get();
    }
    // Null empties the seam.
    template<class Interface>
    static void Set(Interface* target)
    {
        Slot<Interface>.Set(target);
    }

    // Declared beside each interface and defined by the source of the layer that reads it.
    template<class Interface>
    static Seam<Interface> Slot;
};

// A field of a table of hooks, listed as a seam of its own: the table keeps its layout, the
// entry only tells whether the field is filled. A pointer is filled while it is not null; any
// other field (a list of hooks) while its IsEmpty() is false.
template<class Field>
class SeamField final : public SeamEntry
{
public:
    constexpr SeamField(const char* name, SeamNeed need, const Field& field) : SeamEntry(name, need), m_Field(&field) {}

    bool IsFilled() const override
    {
        if constexpr (std::is_pointer_v<Field>)
            return *m_Field != nullptr;
        else
            return !m_Field->IsEmpty();
    }

private:
    const Field* m_Field;
};

// Defined once in a file at file scope, after its seams: lists them (seams, and arrays of table
// fields) while the file is initialized. Seams and fields are constant-initialized, so a seam set
// by an earlier static initializer keeps its value.
class SeamListing
{
public:
    template<class... Listed>
    explicit SeamListing(Listed&... listed)
    {
        (List(listed), ...);
    }
    SeamListing(const SeamListing&) = delete;
    SeamListing& operator=(const SeamListing&) = delete;

private:
    static void List(SeamEntry& entry);
    template<class Entry, std::size_t count>
    static void List(Entry (&entries)[count])
    {
        for (SeamEntry& entry : entries)
            List(entry);
    }
};

// The entry listed last; walk GetNext() to reach them all. Null when none is listed.
const SeamEntry* GetLastListedSeam();
