#pragma once

#include <atomic>
#include <optional>
#include <string>

// What a platform object is, for the handles managed code passes back.
enum class PlatformObjectKind
{
    kError,
    kNotification
};

// A reference-counted object of the platform that managed code may hold as an opaque handle.
// It starts with one reference, held by its maker; the last Release deletes it. Every live
// object is in one registry, so that a handle from managed code is taken only when it names a
// live object of the expected kind. Any thread.
class PlatformObject
{
public:
    explicit PlatformObject(PlatformObjectKind kind);
    PlatformObject(const PlatformObject&) = delete;
    PlatformObject& operator=(const PlatformObject&) = delete;

    PlatformObject* Retain();
    void Release();
    int GetRetainCount() const { return m_References.load(std::memory_order_acquire); }
    PlatformObjectKind GetKind() const { return m_Kind; }

    // The live object the handle names, of any kind; null for anything else.
    static PlatformObject* FindLive(const void* handle);
    // The live object of that kind the handle names; null for anything else.
    static PlatformObject* FindLive(const void* handle, PlatformObjectKind kind);
    // Retain or Release of the live object the handle names; nothing (null) for anything else.
    static PlatformObject* RetainLive(const void* handle);
    static void ReleaseLive(const void* handle);

protected:
    virtual ~PlatformObject() = default;

private:
    const PlatformObjectKind m_Kind;
    std::atomic<int> m_References{1};
};

// An error the platform reports: its domain, code, and the texts for people it has.
class PlatformError : public PlatformObject
{
public:
    PlatformError(std::string domain, int code, std::optional<std::string> description, std::optional<std::string> reason = std::nullopt)
        : PlatformObject(PlatformObjectKind::kError), m_Domain(std::move(domain)), m_Code(code),
          m_Description(std::move(description)), m_Reason(std::move(reason))
    {
    }

    const std::string& GetDomain() const { return m_Domain; }
    int GetCode() const { return m_Code; }
    const std::optional<std::string>& GetDescription() const { return m_Description; }
    const std::optional<std::string>& GetReason() const { return m_Reason; }

private:
    std::string m_Domain;
    int m_Code;
    std::optional<std::string> m_Description;
    std::optional<std::string> m_Reason;
};

// A notification as delivered: its name.
class PlatformNotification : public PlatformObject
{
public:
    explicit PlatformNotification(std::string name) : PlatformObject(PlatformObjectKind::kNotification), m_Name(std::move(name)) {}
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
};
