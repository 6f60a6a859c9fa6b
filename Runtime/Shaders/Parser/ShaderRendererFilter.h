#pragma once

// Compiled program variants in shader text are labelled with the renderers they were compiled
// for. The renderer code the device reports (the GLES2 device reports 8) names the text that a
// variant's platform string must contain; a variant without it is for another renderer.
//
//   code   platform string must contain
//   0      "opengl"          6   "xbox360"
//   1      "d3d9"            8   "gles "  (the space keeps it from matching "glesdesktop ")
//   2      "d3d11"           9   "flash"
//   3      "ps3"             10  "glesdesktop "
//   5      nothing matches: every variant is for another renderer
//   4, 7 and any other code: no variant is for another renderer

// True when the variant with this platform string (null: none given) is not for the renderer.
bool IsSubProgramForOtherRenderer(int renderer, const char* platformString);
