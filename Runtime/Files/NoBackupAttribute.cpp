/*
 * Sets or removes one named extended attribute on a file.
 */
#include "Runtime/Files/NoBackupAttribute.h"

#include <sys/xattr.h>

#include <cstdint>

namespace
{
const char* const kNoBackupAttribute = "user.com.apple.MobileBackup";
}

int SetNoBackupAttribute(const char* path)
{
    const uint8_t value = 1;
    // Flags of 0 create the attribute or replace an existing one.
    return setxattr(path, kNoBackupAttribute, &value, 1, 0);
}

int RemoveNoBackupAttribute(const char* path)
{
    return removexattr(path, kNoBackupAttribute);
}
