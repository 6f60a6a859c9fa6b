#pragma once

// Tag names and tag values of subshaders and passes, interned into numbers so that tags compare
// as integers. Interning ignores ASCII letter case ("Queue", "QUEUE" and "queue" are one tag) and
// keeps the first spelling seen. Main thread only.
typedef int ShaderTagID;

// The number of the string, giving it the next number when it is new.
ShaderTagID GetShaderTagID(const char* name);
// The first spelling interned under the number, or "<unknown tag>".
const char* GetShaderTagName(ShaderTagID id);
// Forgets every tag: the next string interned gets 0 again.
void ClearShaderTags();
