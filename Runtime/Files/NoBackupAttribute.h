#pragma once

// The extended attribute that keeps a file out of device backups; 0 on success, else -1 with
// errno set (a missing file, or a file system without extended attributes).
int SetNoBackupAttribute(const char* path);
int RemoveNoBackupAttribute(const char* path);
