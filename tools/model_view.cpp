// Renders a model (or a template made of models) off-screen to a PNG, for
// reviewing the art:
//   model_view MODEL OUT.png [--clip NAME --time T] [--pose PATH=MODEL#CLIP@T]...
//              [--size WxH] [--yaw DEG] [--pitch DEG] [--floor Y] [--hide PATH]...
//              [--print PATH]... [--list]
// e.g. model_view Models/Rider /tmp/rider.png --clip Idle --time 0.5
//      model_view Examples/RiderOnHandle /tmp/hang.png --pose Rider=Models/Rider#Idle@0.5
// The camera frames what is drawn (as posed) from the front (+z faces the
// camera at yaw 0), lit by a soft-shadowed sun over a grey floor (at the
// bottom of what is drawn, or at --floor Y).
// --clip poses the model at --time seconds of its clip; --pose poses the
// object at PATH with a model's clip (its transform curves, sampled as the
// animator samples them).
// --print prints an object's world position; --list the objects, bones and clips.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/animation/CurveSampling.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/model/Model.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

// Returns the exit code, so callers can write "return Usage(...)". Failures after the arguments
// are read, such as a missing clip or an unwritten PNG, end here too.
int Usage(const char* why) {
  std::fprintf(stderr,
               "model_view: %s\nusage: model_view MODEL OUT.png [--clip NAME --time T] [--size WxH] "
               "[--pose PATH=MODEL#CLIP@T]... [--yaw DEG] [--pitch DEG] [--floor Y] [--hide PATH]... "
               "[--print PATH]... [--list]\n",
               why);
  return 2;
}

// The whole string must be one finite number: "" fails because nothing was consumed, "12abc"
// because text is left over, and "nan" or "1e99" because the result is not finite. out is
// overwritten even on failure.
bool ParseFloat(const char* s, float& out) {
  char* end = nullptr;
  out = std::strtof(s, &end);
  return end && *end == '\0' && end != s && std::isfinite(out);
}

// Writes each curve's value at time t to the object its path names below root, an empty path
// meaning root itself. Curves whose object is not found are skipped, and channels without a curve
// keep their present value, so poses can be laid over one another.
void Pose(zr::SceneObject& root, const zr::AnimationClip& clip, float t) {
  for (const zr::TransformCurve& c : clip.transforms) {
    zr::Transform* target = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
    if (!target) continue;
    switch (c.channel) {
      case zr::TransformChannel::Position:
        target->SetLocalPosition(zr::SampleVector3(c.keys, t, target->localPosition()));
        break;
      case zr::TransformChannel::Rotation:
        target->SetLocalRotation(zr::SampleRotation(c.keys, t, target->localRotation()));
        break;
      case zr::TransformChannel::Scale:
        target->SetLocalScale(zr::SampleVector3(c.keys, t, target->localScale()));
        break;
    }
  }
}

// Walks the tree depth first, parent before children, with two spaces per level: an object at
// depth 2 is indented by four.
void List(const zr::Transform& t, int depth) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += t.sceneObject().name();
  if (auto* s = t.sceneObject().GetComponent<zr::SkinnedMeshRenderer>())
    line += "  [skinned, " + std::to_string(s->bones().size()) + " bones]";
  if (t.sceneObject().GetComponent<zr::MeshRenderer>()) line += "  [mesh]";
  std::printf("%s\n", line.c_str());
  for (int i = 0; i < t.childCount(); ++i) List(*t.GetChild(i), depth + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage("a model and an output path are needed");
  std::string modelPath = argv[1], out = argv[2], clipName;
  float time = 0.0f, yaw = 0.0f, pitch = 12.0f, floorY = 0.0f;
  bool floorSet = false;
  int width = 540, height = 720;
  bool list = false;
  std::vector<std::string> hide, poses, prints;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    // Handled ahead of the rest because it is the one flag without a value; the lines below
    // consume a second argument for everything else.
    if (a == "--list") {
      list = true;
      continue;
    }
    if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
    // The value is taken whatever it starts with, so negative numbers such as "--yaw -30" work.
    const char* v = argv[++i];
    if (a == "--clip") {
      clipName = v;
    } else if (a == "--time") {
      if (!ParseFloat(v, time) || time < 0 || time > 3600) return Usage("--time takes 0..3600 seconds");
    } else if (a == "--yaw") {
      if (!ParseFloat(v, yaw)) return Usage("--yaw takes degrees");
    } else if (a == "--pitch") {
      if (!ParseFloat(v, pitch) || pitch < -89 || pitch > 89) return Usage("--pitch takes -89..89 degrees");
    } else if (a == "--hide") {
      hide.emplace_back(v);
    } else if (a == "--pose") {
      poses.emplace_back(v);
    } else if (a == "--print") {
      prints.emplace_back(v);
    } else if (a == "--floor") {
      if (!ParseFloat(v, floorY)) return Usage("--floor takes a height");
      // Remembered separately because 0 is a valid height and cannot stand for "not given".
      floorSet = true;
    } else if (a == "--size") {
      if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 ||
          height > 8192)
        return Usage("--size takes WxH, 16..8192 each");
    } else {
      return Usage(("unknown flag " + a).c_str());
    }
  }

  if (!zr::Resources::UseDefaultRoot(argv[0])) return Usage("no resources folder found");
  // Component types are registered before Instantiate builds any object from a template.
  zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
  zr::Engine engine;
  engine.SetFixedFrameTime(1.0f / 60.0f);
  engine.scenes().CreateScene("ModelView");

  zr::BackendOptions options;
  options.kind = zr::BackendKind::Offscreen;
  options.vsync = false;
  options.width = width;
  options.height = height;
  std::string error;
  auto backend = zr::RenderBackend::Create(options, &error);
  if (!backend) return Usage(error.c_str());

  // A model, or a template (which may nest models).
  std::shared_ptr<const zr::ModelData> model;
  std::string why;
  // A model file wins over a template of the same path. For a template, model stays null, and the
  // --clip and --list code below tests for that.
  if (zr::Resources::Exists(modelPath + ".glb") || zr::Resources::Exists(modelPath + ".gltf")) {
    model = zr::Model::Load(modelPath, &why);
    if (!model) return Usage(why.c_str());
  }
  auto prefab = model ? model->prefab : zr::Resources::LoadTemplate(modelPath);
  if (!prefab) return Usage(("no model or template " + modelPath).c_str());
  zr::SceneObject* root = zr::Instantiate(*prefab);
  if (!root) return Usage(("cannot build " + modelPath).c_str());
  // A path that matches nothing stops the run, so a mistyped name does not quietly give a picture
  // with the object still in it.
  for (const std::string& path : hide) {
    zr::Transform* t = root->transform().Find(path);
    if (!t) return Usage(("no object " + path + " in the model").c_str());
    t->sceneObject().SetActive(false);
  }
  // What to pose: (object, clip, time).
  struct Posing {
    // Curve paths of the clip are looked up from this object, not from the root of the loaded
    // tree.
    zr::SceneObject* target;
    zr::ClipPtr clip;
    float time;
  };
  // Kept as a list because the poses are applied twice: before measuring and again after the
  // engine's frame.
  std::vector<Posing> posing;
  // The --clip pose goes in first, so a --pose that writes the same channel of the same object
  // overrides it. Among several --pose flags the last one wins.
  if (!clipName.empty()) {
    if (!model) return Usage("--clip needs a model; use --pose PATH=MODEL#CLIP@T in a template");
    zr::ClipPtr clip = model->FindClip(clipName);
    if (!clip) return Usage(("the model has no clip " + clipName).c_str());
    posing.push_back({root, clip, time});
  }
  for (const std::string& p : poses) {
    const size_t eq = p.find('='), at = p.rfind('@');
    if (eq == std::string::npos || at == std::string::npos || at < eq)
      return Usage("--pose takes PATH=MODEL#CLIP@T");
    float t = 0.0f;
    if (!ParseFloat(p.c_str() + at + 1, t) || t < 0) return Usage("--pose takes a time in seconds after @");
    zr::Transform* target = root->transform().Find(p.substr(0, eq));
    if (!target) return Usage(("no object " + p.substr(0, eq)).c_str());
    zr::ClipPtr clip = zr::Model::LoadClip(p.substr(eq + 1, at - eq - 1));
    if (!clip) return Usage(("no clip " + p.substr(eq + 1, at - eq - 1)).c_str());
    posing.push_back({&target->sceneObject(), clip, t});
  }
  // Posing comes before the printing and the measuring below, so both see the posed objects.
  for (const Posing& p : posing) Pose(*p.target, *p.clip, p.time);
  if (list) {
    List(root->transform(), 0);
    if (model) {
      std::printf("bones: %d\nclips:", model->boneCount);
      for (const auto& c : model->clips)
        std::printf(" %s (%.2f s)", c->name.c_str(), static_cast<double>(c->length));
      std::printf("\n");
    }
  }
  for (const std::string& path : prints) {
    zr::Transform* t = root->transform().Find(path);
    if (!t) return Usage(("no object " + path).c_str());
    const zr::Vector3 p = t->position();
    std::printf("%s at (%.3f, %.3f, %.3f)\n", path.c_str(), static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  }

  // Frame the posed model: skinned meshes by their skinned vertices (their
  // culling bounds are looser).
  zr::Bounds box;
  // The first box is copied rather than merged, which keeps the default-constructed box out of the
  // result.
  bool any = false;
  std::vector<zr::Vector3> baked;
  for (zr::Renderer* r : zr::Renderer::All()) {
    // Only renderers belonging to the loaded model or template count towards the frame.
    if (!r->sceneObject().transform().IsChildOf(root->transform())) continue;
    zr::Bounds b = r->bounds();
    if (auto* s = dynamic_cast<zr::SkinnedMeshRenderer*>(r)) {
      s->BakeVertices(baked);
      // A mesh without vertices is passed over, as baked[0] below would not exist.
      if (baked.empty()) continue;
      // Starts as a box of no size at the first vertex and grows from there, so it covers the
      // vertices and nothing else.
      b = zr::Bounds(baked[0], zr::Vector3::zero);
      for (const zr::Vector3& p : baked) b.Encapsulate(p);
    }
    if (!any)
      box = b;
    else
      box.Encapsulate(b);
    any = true;
  }
  if (!any) return Usage("the model draws nothing");

  // The floor is created after the measuring, so its own large plane does not widen the box or
  // push the camera back.
  zr::SceneObject* floor = zr::SceneObject::Create("Floor");
  floor->AddComponent<zr::MeshFilter>()->SetSharedMesh(zr::Mesh::GetPrimitive(zr::PrimitiveType::Plane));
  auto floorMat = std::make_shared<zr::Material>("Lit");
  floorMat->SetColor(zr::Color(0.78f, 0.80f, 0.84f, 1.0f));
  floor->AddComponent<zr::MeshRenderer>()->SetSharedMaterial(floorMat);
  // Without --floor the plane lies 0.002 below the lowest point, so that flat undersides do not
  // share a plane with it and flicker. A height from --floor is used exactly.
  floor->transform().SetPosition(
      zr::Vector3(box.center.x, floorSet ? floorY : box.min().y - 0.002f, box.center.z));

  zr::SceneObject* sun = zr::SceneObject::Create("Sun");
  auto* light = sun->AddComponent<zr::Light>();
  light->SetShadows(zr::LightShadows::Soft);
  light->SetShadowStrength(0.6f);
  light->SetIntensity(1.0f);
  // The sun turns with --yaw, just as the camera does, so the light keeps its horizontal angle to
  // the view when the model is seen from another side.
  sun->transform().SetRotation(zr::Quaternion::Euler(50.0f, yaw - 30.0f, 0.0f));
  zr::RenderSettings::SetAmbientLight(zr::Color(0.42f, 0.44f, 0.5f, 1.0f));

  zr::SceneObject* camObject = zr::SceneObject::Create("Camera");
  auto* cam = camObject->AddComponent<zr::Camera>();
  const float fov = 30.0f;
  cam->SetFieldOfView(fov);
  cam->SetBackgroundColor(zr::Color(0.93f, 0.95f, 0.98f, 1.0f));
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The length of the half extents is the radius of a sphere around the box, which fits from every
  // view angle. The lower limit keeps the distance above zero for a tiny or single-point model.
  const float radius = std::max(box.extents.magnitude(), 0.05f);
  // Half the field of view in radians: 15 degrees, about 0.262.
  const float half = fov * 0.5f * 3.14159265f / 180.0f;
  // The sphere must fit the narrower of the vertical and horizontal half angles. At 540x720 the
  // aspect is 0.75, the horizontal half angle is about 0.198 and the distance about 5.33 radii;
  // for a square or wider picture the vertical angle decides and it is about 4.06 radii. The sine
  // is used because the view edge touches the sphere as a tangent, and 1.05 leaves a small margin.
  const float distance = radius / std::sin(std::min(half, std::atan(std::tan(half) * aspect))) * 1.05f;
  // The model faces +z: the camera stands in front of it, looking back.
  zr::Quaternion look = zr::Quaternion::Euler(pitch, 180.0f + yaw, 0.0f);
  camObject->transform().SetRotation(look);
  // Steps back from the box centre along the view direction, which keeps the centre in the middle
  // of the picture for any yaw and pitch.
  camObject->transform().SetPosition(box.center - (look * zr::Vector3::forward) * distance);
  // The sphere begins one radius in front of the centre, so two radii leave some slack before
  // anything is cut off.
  cam->SetNearClipPlane(std::max(0.01f, distance - radius * 2.0f));
  // The extra length beyond the model leaves room for the floor behind it.
  cam->SetFarClipPlane(distance + radius * 4.0f + 20.0f);

  engine.Frame();
  // Components may move objects during the frame, so the poses are written again just before
  // rendering; otherwise the picture could differ from what was measured.
  for (const Posing& p : posing) Pose(*p.target, *p.clip, p.time);
  backend->RenderFrame();
  zr::FrameImage image;
  if (!backend->ReadFrame(image)) return Usage("no frame was rendered");
  if (!zr::WritePng(out, image, &error)) return Usage(error.c_str());
  // Extents are half sizes, hence the doubling. The box is the one measured before the floor was
  // added.
  std::printf("%s: %dx%d, box centre (%.2f, %.2f, %.2f) size (%.2f, %.2f, %.2f)\n", out.c_str(), image.width,
              image.height, static_cast<double>(box.center.x), static_cast<double>(box.center.y),
              static_cast<double>(box.center.z), static_cast<double>(box.extents.x * 2),
              static_cast<double>(box.extents.y * 2), static_cast<double>(box.extents.z * 2));
  return 0;
}
