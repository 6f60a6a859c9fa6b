#pragma once

// Supplies the shader, program text, compute shader, script mapper and material classes.
void RegisterShaderClasses();
