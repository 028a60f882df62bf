#include "engine/render/FramePlan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace zr {

void FramePlan::Clear() {
  for (auto& p : passes) {
    p.opaque.clear();
    p.transparent.clear();
    p.effects.clear();
    p.dynamic.Clear();
  }
  lighting.shadowCasters.clear();
  ui.Clear();
}

namespace {

// True when the box lies wholly outside one side of the clip volume.
bool OutsideFrustum(const Bounds& b, const Matrix4x4& viewProj) {
  Vector3 lo = b.min(), hi = b.max();
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    Vector3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    Vector4 c = viewProj * Vector4(p.x, p.y, p.z, 1.0f);
    outside[0] += c.x < -c.w;
    outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w;
    outside[5] += c.z > c.w;
  }
  for (int k : outside)
    if (k == 8) return true;
  return false;
}

const Material* OrDefault(const std::shared_ptr<Material>& m, std::string_view shader) {
  return m ? m.get() : Material::Default(shader).get();
}

void AddMeshItems(CameraPass& pass, MeshRenderer& r, Mesh& mesh, float depth) {
  const auto& mats = r.sharedMaterials();
  const Matrix4x4& model = r.transform().localToWorldMatrix();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    if (!mesh.IsSubMeshDrawable(s)) continue;
    // More submeshes than slots: the last material draws the rest.
    std::shared_ptr<Material> none;
    const auto& slot = mats.empty() ? none : mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)];
    const Material* m = OrDefault(slot, "Lit");
    DrawItem item;
    item.renderer = &r;
    item.material = m;
    item.shader = &m->shader();
    item.mesh = &mesh;
    item.submesh = s;
    item.model = model;
    item.viewDepth = depth;
    item.queue = m->renderQueue();
    item.sortingOrder = r.sortingOrder();
    item.receiveShadows = r.receiveShadows();
    (m->transparent() ? pass.transparent : pass.opaque).push_back(item);
  }
}

void AddDynamicItem(CameraPass& pass, Renderer& r, uint32_t firstIndex, float depth,
                    std::string_view defaultShader) {
  uint32_t count = static_cast<uint32_t>(pass.dynamic.indices.size()) - firstIndex;
  if (count == 0) return;
  const Material* m = OrDefault(r.sharedMaterial(), defaultShader);
  DrawItem item;
  item.renderer = &r;
  item.material = m;
  item.shader = &m->shader();
  item.firstIndex = firstIndex;
  item.indexCount = count;
  item.viewDepth = depth;
  item.queue = m->renderQueue();
  item.sortingOrder = r.sortingOrder();
  item.receiveShadows = false;
  pass.effects.push_back(item);
}

bool FrontToBack(const DrawItem& a, const DrawItem& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;
  return a.material < b.material;
}

bool BackToFront(const DrawItem& a, const DrawItem& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.viewDepth > b.viewDepth;
}

void BuildPass(CameraPass& pass, Camera& cam, const std::vector<Renderer*>& renderers, Bounds& shadowArea,
               bool& anyReceiver) {
  pass.camera = &cam;
  pass.target = cam.targetTexture();
  if (pass.target) {
    pass.targetWidth = pass.target->width();
    pass.targetHeight = pass.target->height();
  } else {
    pass.targetWidth = Screen::width();
    pass.targetHeight = Screen::height();
  }
  pass.viewport = cam.pixelRect();
  pass.view = cam.worldToCameraMatrix();
  pass.projection = cam.projectionMatrix();
  CameraClearFlags flags = cam.clearFlags();
  pass.clearColor = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
  pass.clearDepth = flags != CameraClearFlags::Nothing;
  pass.background = cam.backgroundColor();
  const Transform& t = cam.transform();
  pass.viewPoint.position = t.position();
  pass.viewPoint.forward = t.forward();
  pass.viewPoint.up = t.up();
  pass.viewPoint.orthographic = cam.orthographic();

  const Matrix4x4 viewProj = pass.projection * pass.view;
  const LayerMask mask = cam.cullingMask();
  for (Renderer* r : renderers) {
    if (!mask.Contains(r->sceneObject().layer())) continue;
    Bounds b = r->bounds();
    if (OutsideFrustum(b, viewProj)) continue;
    float depth = -pass.view.MultiplyPoint3x4(b.center).z;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      Mesh* mesh = mr->mesh();
      if (!mesh || mesh->vertexCount() == 0) continue;
      AddMeshItems(pass, *mr, *mesh, depth);
      if (mr->receiveShadows() || mr->castShadows()) {
        if (!anyReceiver)
          shadowArea = b;
        else
          shadowArea.Encapsulate(b);
        anyReceiver = true;
      }
    } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
      uint32_t first = static_cast<uint32_t>(pass.dynamic.indices.size());
      lr->BuildRibbon(pass.viewPoint, pass.dynamic);
      AddDynamicItem(pass, *lr, first, depth, "Unlit");
    } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(r)) {
      uint32_t first = static_cast<uint32_t>(pass.dynamic.indices.size());
      pr->BuildBillboards(pass.viewPoint, pass.dynamic);
      AddDynamicItem(pass, *pr, first, depth, "Particles/Additive");
    }
  }
  std::sort(pass.opaque.begin(), pass.opaque.end(), FrontToBack);
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(), BackToFront);
  std::stable_sort(pass.effects.begin(), pass.effects.end(), BackToFront);
}

void BuildShadows(FrameLighting& lighting, const Light& light, const std::vector<Renderer*>& renderers,
                  const Bounds& area) {
  lighting.shadows = true;
  lighting.softShadows = light.shadows() == LightShadows::Soft;
  lighting.shadowStrength = light.shadowStrength();
  // An orthographic box around everything that casts or receives, seen from the light.
  float radius = std::clamp(area.extents.magnitude(), 0.5f, 200.0f);
  Quaternion rot = light.transform().rotation();
  Vector3 eye = area.center - lighting.direction * (radius * 2.0f);
  Matrix4x4 view = Matrix4x4::WorldToCamera(eye, rot);
  Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f);
  lighting.shadowViewProjection = proj * view;
  for (Renderer* r : renderers) {
    if (!r->castShadows()) continue;
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr) continue;
    Mesh* mesh = mr->mesh();
    if (!mesh || mesh->vertexCount() == 0) continue;
    const auto& mats = mr->sharedMaterials();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      if (!mesh->IsSubMeshDrawable(s)) continue;
      std::shared_ptr<Material> none;
      const auto& slot =
          mats.empty() ? none : mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)];
      const Material* m = OrDefault(slot, "Lit");
      // Only solid surfaces block light.
      if (m->transparent()) continue;
      DrawItem item;
      item.renderer = mr;
      item.material = m;
      item.shader = &m->shader();
      item.mesh = mesh;
      item.submesh = s;
      item.model = mr->transform().localToWorldMatrix();
      lighting.shadowCasters.push_back(item);
    }
  }
}

}  // namespace

void BuildFramePlan(FramePlan& plan, bool withUi) {
  plan.Clear();
  plan.width = Screen::width();
  plan.height = Screen::height();

  std::vector<Camera*> cameras = Camera::allCameras();
  // Render order by depth; equal depths keep their enable order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  const auto& renderers = Renderer::All();

  plan.passes.resize(cameras.size());
  Bounds shadowArea;
  bool anyReceiver = false;
  for (size_t i = 0; i < cameras.size(); ++i)
    BuildPass(plan.passes[i], *cameras[i], renderers, shadowArea, anyReceiver);

  FrameLighting& lighting = plan.lighting;
  lighting.ambient = RenderSettings::ambientLight();
  lighting.shadows = false;
  Light* light = Light::main();
  lighting.hasLight = light != nullptr;
  if (light) {
    lighting.direction = light->transform().forward();
    lighting.color = light->color() * light->intensity();
    if (light->shadows() != LightShadows::None && light->shadowStrength() > 0.0f && anyReceiver)
      BuildShadows(lighting, *light, renderers, shadowArea);
  } else {
    lighting.color = Color::black;
  }

  if (withUi) {
    if (const UiDrawSource& source = GetUiDrawSource()) source(plan.ui);
  }
}

}  // namespace zr
