#pragma once

// Whole-word search of the name in GL_EXTENSIONS. The string is fetched on the first call and
// kept (fetched again after the GL table changes); false when GL returns no string.
bool QueryGLExtension(const char* name);
