#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "Platform/UserDefaults/UserDefaultsValue.h"

// The user defaults by key, in byte order of the keys.
typedef std::map<EngineString, UserDefaultsValue, std::less<>,
                 stl_allocator<std::pair<const EngineString, UserDefaultsValue>, kMemUtility>>
    UserDefaultsDictionary;

// The defaults file: a typed key/value list in plain text, every line ended by '\n':
//
//     TamsoUserDefaults 1
//     <type> <key> <value>        one line per entry, keys in ascending byte order
//     end <entry count> <checksum>
//
// <key> is a byte string written as "<byte count>:<bytes>", so keys may hold any byte.
// <type> is the value's type code: one of "cCsSiIlLqQ" for an integer, whose <value> is its
// signed decimal form ('-' and digits, no leading zeros); 'f' for a float, <value> being the
// eight lowercase hexadecimal digits of its IEEE-754 bits; 'd' for a double, sixteen digits;
// '@' for a string, <value> being its UTF-8 bytes as "<byte count>:<bytes>". The entry count
// is decimal; the checksum is the CRC-32 (as zlib computes it) of every byte before "end", as
// eight lowercase hexadecimal digits. Nothing may follow the last line.

void EncodeUserDefaults(const UserDefaultsDictionary& values, EngineString& output);

enum UserDefaultsDecodeResult
{
    kUserDefaultsDecoded,
    kUserDefaultsForeignFile,  // not a defaults file at all
    kUserDefaultsDamaged       // a defaults file that is cut short, altered or of another version
};

// Decodes the whole file into values (emptied first; left empty unless the file is valid). On
// failure the error names what is wrong and at which byte.
UserDefaultsDecodeResult DecodeUserDefaults(std::string_view bytes, UserDefaultsDictionary& values, EngineString& error);
