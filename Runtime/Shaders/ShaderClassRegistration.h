#pragma once

// Supplies the shader, program text, script mapper and material classes.
void RegisterShaderClasses();
