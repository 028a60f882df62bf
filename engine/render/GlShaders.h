#pragma once
// GLSL ES 3.00 sources of every shader: one vertex shader and one fragment
// shader whose body is chosen by a KIND_* define, so all programs share one
// set of attribute locations and uniform names.
namespace zr::gl {
extern const char* const kVertexShader;
extern const char* const kFragmentShader;
}  // namespace zr::gl
