#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object;

// An object's binary form in an in-memory stream (instance IDs as they are), and back.
std::vector<uint8_t> WriteObjectBytes(Object& object);
// False when the read did not end exactly at the end of the bytes.
bool ReadObjectBytes(Object& object, const std::vector<uint8_t>& bytes);

void AppendInt(std::vector<uint8_t>& bytes, int32_t value);
// Length, bytes, then zeros up to a multiple of 4.
void AppendAlignedString(std::vector<uint8_t>& bytes, const std::string& text);
