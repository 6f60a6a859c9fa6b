#pragma once

#include <GLES2/gl2.h>
#include <cstdint>
#include <vector>

// The texture's pixels through a framebuffer of its own, as RGBA rows from the first.
std::vector<uint8_t> ReadBackTexture(GLuint texture, int width, int height);
