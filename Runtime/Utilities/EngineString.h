#pragma once

#include <string>

#include "Runtime/Allocator/STLAllocator.h"

// Engine string types: standard strings whose memory is accounted under one label.
template<MemLabelId Label>
using LabelledString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, Label, 16>>;

typedef LabelledString<kMemString> EngineString;
typedef LabelledString<kMemStaticString> StaticString;
typedef LabelledString<kMemTypeTree> TypeTreeString;
typedef LabelledString<kMemTempAlloc> TempString;

template<class To, class From>
inline To ConvertString(const From& text)
{
    return To(text.data(), text.size());
}
