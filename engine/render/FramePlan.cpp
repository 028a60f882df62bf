/*
 * Turns the enabled cameras, renderers and main light into sorted lists of draw items.
 * BuildFramePlan works in a fixed order: skin matrices first, then one BuildPass per camera, which
 * culls, files and sorts the items, then BuildShadows, which needs the area those passes gathered.
 * Items hold raw pointers to renderers, materials, meshes and matrices inside the plan, so a plan
 * has to be drawn before any of these go away or the plan is built again.
 */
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
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace zr {

// The inner skin vectors stay in place and only skinCount goes back to 0, so the next build
// overwrites them without allocating. Width, height and the remaining lighting fields are not
// reset here; BuildFramePlan sets those it needs.
void FramePlan::Clear() {
  for (auto& p : passes) {
    p.opaque.clear();
    p.transparent.clear();
    p.effects.clear();
    p.dynamic.Clear();
  }
  lighting.shadowCasters.clear();
  ui.Clear();
  skinCount = 0;
}

namespace {

// True when the box lies wholly outside one side of the clip volume.
bool OutsideFrustum(const Bounds& b, const Matrix4x4& viewProj) {
  // Each bit of i picks the low or high side of one axis, so i = 5 gives hi.x, lo.y, hi.z.
  // Comparing against w before any division keeps the test right for corners behind the camera,
  // where w is negative.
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
  // Eight corners beyond the same plane prove the box is out of view. A box near a frustum corner
  // can miss the view without this holding; it is then kept, which costs a draw but loses nothing
  // visible.
  for (int k : outside)
    if (k == 8) return true;
  return false;
}

const Material* OrDefault(const std::shared_ptr<Material>& m, std::string_view shader) {
  return m ? m.get() : Material::Default(shader).get();
}

// The skin matrices worked out for a skinned renderer this frame (null for none).
struct SkinTable {
  std::vector<std::pair<const Renderer*, const std::vector<Matrix4x4>*>> entries;
  const std::vector<Matrix4x4>* Find(const Renderer* r) const {
    for (const auto& [who, skin] : entries)
      if (who == r) return skin;
    return nullptr;
  }
};

void FillItemGeometry(DrawItem& item, Renderer& r, const std::vector<Matrix4x4>* skin) {
  // Points into a matrix vector owned by the plan, so that vector must not be resized while the
  // item is in use.
  if (skin) {
    item.model = Matrix4x4::identity;
    item.skin = skin->data();
    item.skinCount = static_cast<int>(skin->size());
  } else {
    item.model = r.transform().localToWorldMatrix();
  }
}

// The mesh a mesh or skinned renderer draws (null for other renderers).
Mesh* RendererMesh(Renderer* r) {
  if (auto* mr = dynamic_cast<MeshRenderer*>(r)) return mr->mesh();
  if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) return sr->mesh();
  // Null is what sends BuildPass on to its line and particle branches.
  return nullptr;
}

void AddMeshItems(CameraPass& pass, Renderer& r, Mesh& mesh, float depth,
                  const std::vector<Matrix4x4>* skin) {
  const auto& mats = r.sharedMaterials();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    if (!mesh.IsSubMeshDrawable(s)) continue;
    // More submeshes than slots: the last material draws the rest.
    std::shared_ptr<Material> none;
    // With two materials and three submeshes the slots used are 0, 1, 1. An empty list goes to the
    // null pointer, which OrDefault turns into the default material.
    const auto& slot = mats.empty() ? none : mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)];
    const Material* m = OrDefault(slot, "Lit");
    DrawItem item;
    item.renderer = &r;
    item.material = m;
    item.shader = &m->shader();
    item.mesh = &mesh;
    item.submesh = s;
    FillItemGeometry(item, r, skin);
    item.viewDepth = depth;
    item.queue = m->renderQueue();
    item.sortingOrder = r.sortingOrder();
    item.receiveShadows = r.receiveShadows();
    (m->transparent() ? pass.transparent : pass.opaque).push_back(item);
  }
}

void AddDynamicItem(CameraPass& pass, Renderer& r, uint32_t firstIndex, float depth,
                    std::string_view defaultShader) {
  // The caller notes the index count before the geometry is appended. If it was 12 and is now 24,
  // this item draws the 12 indices from 12 on; an unchanged count means nothing was emitted and no
  // item is made.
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
  // The item's mesh stays null, which tells the renderer to draw from the pass's dynamic buffers.
  pass.effects.push_back(item);
}

// A line's ribbon is a world-space mesh kept by the line itself: drawn with
// the particles and lines, back to front, never shadowed.
void AddLineItem(CameraPass& pass, LineRenderer& r, Mesh& ribbon, float depth) {
  const uint32_t count = static_cast<uint32_t>(ribbon.indexCount());
  if (count == 0) return;
  const Material* m = OrDefault(r.sharedMaterial(), "Unlit");
  DrawItem item;
  item.renderer = &r;
  item.material = m;
  item.shader = &m->shader();
  item.mesh = &ribbon;
  item.indexCount = count;
  item.viewDepth = depth;
  item.queue = m->renderQueue();
  item.sortingOrder = r.sortingOrder();
  item.receiveShadows = false;
  pass.effects.push_back(item);
}

bool FrontToBack(const DrawItem& a, const DrawItem& b) {
  // The queue outranks distance. Within a queue the nearest come first, so that hidden surfaces
  // behind them fail the depth test early; the material pointer only groups items at equal depth.
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;
  return a.material < b.material;
}

bool BackToFront(const DrawItem& a, const DrawItem& b) {
  // An explicit sortingOrder beats distance here, unlike in FrontToBack, because blended surfaces
  // show the order they are drawn in.
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.viewDepth > b.viewDepth;
}

void BuildPass(CameraPass& pass, Camera& cam, const std::vector<Renderer*>& renderers, const SkinTable& skins,
               Bounds& shadowArea, bool& anyReceiver) {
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
  // A skybox camera also clears to its background colour. Flags that are neither of these two keep
  // the colour already there, so a camera of greater depth can draw over an earlier one.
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
    // The view looks down negative z, so a centre at z = -5 becomes a depth of 5.
    float depth = -pass.view.MultiplyPoint3x4(b.center).z;
    if (Mesh* mesh = RendererMesh(r)) {
      if (mesh->vertexCount() == 0) continue;
      AddMeshItems(pass, *r, *mesh, depth, skins.Find(r));
      // Grows one box across all cameras around the visible meshes that cast or receive. The first
      // mesh replaces the box instead of being added, since a default box could drag in the
      // origin. The flag is set by casters too, despite its name.
      if (r->receiveShadows() || r->castShadows()) {
        if (!anyReceiver)
          shadowArea = b;
        else
          shadowArea.Encapsulate(b);
        anyReceiver = true;
      }
    } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
      if (Mesh* ribbon = lr->RibbonMesh(pass.viewPoint)) AddLineItem(pass, *lr, *ribbon, depth);
    } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(r)) {
      // Particle systems share one geometry buffer per pass; the count taken before building marks
      // where this one's range starts.
      uint32_t first = static_cast<uint32_t>(pass.dynamic.indices.size());
      pr->BuildBillboards(pass.viewPoint, pass.dynamic);
      AddDynamicItem(pass, *pr, first, depth, "Particles/Additive");
    }
  }
  std::sort(pass.opaque.begin(), pass.opaque.end(), FrontToBack);
  // Stable sorting keeps items that tie in the renderers' own order, so equal blended surfaces do
  // not swap from frame to frame.
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(), BackToFront);
  std::stable_sort(pass.effects.begin(), pass.effects.end(), BackToFront);
}

void BuildShadows(FrameLighting& lighting, const Light& light, const std::vector<Renderer*>& renderers,
                  const SkinTable& skins, const Bounds& area) {
  lighting.shadows = true;
  lighting.softShadows = light.shadows() == LightShadows::Soft;
  lighting.shadowStrength = light.shadowStrength();
  // An orthographic box around everything that casts or receives, seen from the light.
  float radius = std::clamp(area.extents.magnitude(), 0.5f, 200.0f);
  // With extents (3, 4, 0) the radius is 5: the eye sits 10 units back along the light, the box
  // spans -5 to 5 across and reaches 20 deep, which puts the area's centre midway in depth.
  Quaternion rot = light.transform().rotation();
  Vector3 eye = area.center - lighting.direction * (radius * 2.0f);
  Matrix4x4 view = Matrix4x4::WorldToCamera(eye, rot);
  Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f);
  lighting.shadowViewProjection = proj * view;
  // Goes through every renderer and not just the visible ones, since a mesh outside the view can
  // still throw its shadow into it.
  for (Renderer* r : renderers) {
    if (!r->castShadows()) continue;
    Mesh* mesh = RendererMesh(r);
    if (!mesh || mesh->vertexCount() == 0) continue;
    const std::vector<Matrix4x4>* skin = skins.Find(r);
    const auto& mats = r->sharedMaterials();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      if (!mesh->IsSubMeshDrawable(s)) continue;
      std::shared_ptr<Material> none;
      const auto& slot =
          mats.empty() ? none : mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)];
      const Material* m = OrDefault(slot, "Lit");
      // Only solid surfaces block light.
      if (m->transparent()) continue;
      DrawItem item;
      item.renderer = r;
      item.material = m;
      item.shader = &m->shader();
      item.mesh = mesh;
      item.submesh = s;
      FillItemGeometry(item, *r, skin);
      lighting.shadowCasters.push_back(item);
    }
  }
}

}  // namespace

void BuildFramePlan(FramePlan& plan, bool withUi) {
  plan.Clear();
  plan.width = Screen::width();
  plan.height = Screen::height();

  // A copy, so sorting by depth leaves the camera list itself in enable order.
  std::vector<Camera*> cameras = Camera::allCameras();
  // Render order by depth; equal depths keep their enable order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  const auto& renderers = Renderer::All();

  // Skin matrices once a frame, before any item points at them.
  SkinTable skins;
  for (Renderer* r : renderers) {
    auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r);
    if (!sr || !sr->CanSkin()) continue;
    if (plan.skinCount == plan.skins.size()) plan.skins.emplace_back();
    sr->ComputeSkinMatrices(plan.skins[plan.skinCount++]);
  }
  {
    // A second walk, because emplace_back in the first may move the outer vector and would leave
    // earlier pointers dangling. Both loops apply the same test in the same order, so `next` meets
    // each renderer's own matrices.
    size_t next = 0;
    for (Renderer* r : renderers) {
      auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r);
      if (!sr || !sr->CanSkin()) continue;
      skins.entries.emplace_back(r, &plan.skins[next++]);
    }
  }

  plan.passes.resize(cameras.size());
  Bounds shadowArea;
  bool anyReceiver = false;
  for (size_t i = 0; i < cameras.size(); ++i)
    BuildPass(plan.passes[i], *cameras[i], renderers, skins, shadowArea, anyReceiver);

  FrameLighting& lighting = plan.lighting;
  lighting.ambient = RenderSettings::ambientLight();
  // The plan still holds last frame's value; BuildShadows sets it again only when there is
  // something to shadow.
  lighting.shadows = false;
  Light* light = Light::main();
  lighting.hasLight = light != nullptr;
  if (light) {
    lighting.direction = light->transform().forward();
    lighting.color = light->color() * light->intensity();
    if (light->shadows() != LightShadows::None && light->shadowStrength() > 0.0f && anyReceiver)
      BuildShadows(lighting, *light, renderers, skins, shadowArea);
  } else {
    lighting.color = Color::black;
  }

  if (withUi) {
    if (const UiDrawSource& source = GetUiDrawSource()) source(plan.ui);
  }
}

}  // namespace zr
