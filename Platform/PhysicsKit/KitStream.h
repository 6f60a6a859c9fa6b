#pragma once

#include <cstdint>

namespace PhysicsKit
{
// The byte stream the kit's mesh cooker writes and its mesh creation reads. Reads that the
// stream refuses give 0; stores return the stream for chaining.
class Stream
{
public:
    virtual ~Stream() = default;

    virtual uint8_t ReadByte() const = 0;
    virtual uint16_t ReadWord() const = 0;
    virtual uint32_t ReadDword() const = 0;
    virtual float ReadFloat() const = 0;
    virtual double ReadDouble() const = 0;
    // False, with nothing read, when the stream holds fewer than length bytes from its position.
    virtual bool ReadBuffer(void* destination, uint32_t length) const = 0;

    virtual Stream& StoreByte(uint8_t value) = 0;
    virtual Stream& StoreWord(uint16_t value) = 0;
    virtual Stream& StoreDword(uint32_t value) = 0;
    virtual Stream& StoreFloat(float value) = 0;
    virtual Stream& StoreDouble(double value) = 0;
    virtual Stream& StoreBuffer(const void* source, uint32_t length) = 0;
};
}
