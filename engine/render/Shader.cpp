/*
 * Answers shader lookups from one constant table, by exact name or by kind; the entries handed out
 * live as long as the program.
 */
#include "engine/render/Shader.h"

#include <array>

namespace zr {
namespace {
// Rows must keep the order of ShaderKind, because Get uses the enum value as the index:
// ShaderKind::UI is 4, and so is its row.
constexpr std::array<ShaderInfo, 7> kShaders{{
    {ShaderKind::Lit, "Lit", RenderQueue::Geometry, BlendMode::Opaque},
    {ShaderKind::Unlit, "Unlit", RenderQueue::Geometry, BlendMode::Opaque},
    {ShaderKind::ParticlesAdditive, "Particles/Additive", RenderQueue::Transparent, BlendMode::Additive},
    {ShaderKind::ParticlesAlpha, "Particles/Alpha", RenderQueue::Transparent, BlendMode::Alpha},
    {ShaderKind::UI, "UI", RenderQueue::Transparent, BlendMode::Alpha},
    {ShaderKind::RadialRing, "RadialRing", RenderQueue::Transparent, BlendMode::Alpha},
    {ShaderKind::TransitionCover, "TransitionCover", RenderQueue::Overlay, BlendMode::Alpha},
}};
}  // namespace

const ShaderInfo* Shader::Find(std::string_view name) {
  for (auto& s : kShaders)
    if (s.name == name) return &s;
  return nullptr;
}

const ShaderInfo& Shader::Get(ShaderKind kind) { return kShaders[static_cast<size_t>(kind)]; }

}  // namespace zr
