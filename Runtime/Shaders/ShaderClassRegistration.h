#pragma once

// Supplies the shader, program text, compute shader, script mapper and material classes, and
// the procedural archive, material and texture classes.
void RegisterShaderClasses();
