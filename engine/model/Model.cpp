/*
 * Turns the bytes of a .gltf or .glb file into a cached ModelData: meshes, materials, animation
 * clips and a template of the node tree, mirrored from glTF's right-handed frame into the engine's
 * left-handed one. Load goes through LoadQuiet and Parse to ParseOrThrow, which runs tinygltf with
 * the callbacks here and hands the result to a Reader. The Reader stops at the first problem by
 * throwing a Refusal, which Parse turns into an error text and a null result. Meshes and materials
 * are registered by path before the template naming them is compiled. RegisterModelResources hooks
 * the same loading into template and clip lookups.
 */
#include "engine/model/Model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/animation/ClipLibrary.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateModel.h"
#include "engine/log/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/model/detail/TinyGltf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace zr {

// Linear search by exact name. The reader makes clip names unique within a model, so at most one
// of its clips can match; null when none does.
ClipPtr ModelData::FindClip(std::string_view name) const {
  for (const ClipPtr& c : clips)
    if (c->name == name) return c;
  return nullptr;
}

namespace {

using Json = nlohmann::ordered_json;

// 4,194,304. BuildMesh applies it a second time to the summed vertices of a mesh's primitives.
// With strides of at most 252 bytes it also keeps the byte arithmetic in CheckedView near 1.06e9,
// far from overflowing 64 bits.
constexpr size_t kMaxElements = 1u << 22;  // vertices, indices or keys in one accessor
// Compared with the image header before decoding, so one decoded RGBA image takes at most 4096 *
// 4096 * 4 = 67,108,864 bytes.
constexpr int kMaxImageSide = 4096;
// Bounds the recursion of Name, and of Node too, which walks the same trees afterwards. A root has
// depth 0, so depth 64 still passes and 65 is refused.
constexpr int kMaxDepth = 64;

// Thrown inside the reader with what is wrong; caught once and turned into
// the file's refusal.
struct Refusal {
  // Holds no file name: Parse puts "file: " in front, which is why some messages start with a
  // verb, as in "has no nodes".
  std::string message;
};

// Being noreturn matters to the callers: they index or use a value straight after the test,
// relying on control not coming back from here.
[[noreturn]] void Refuse(std::string message) { throw Refusal{std::move(message)}; }

// Any integer type as text: size_t is unsigned int on 32-bit ARM and unsigned long on a 64-bit
// desktop, so one overload per type would be ambiguous for uint64_t on one of them.
template <class T>
requires std::is_integral_v<T> std::string Str(T v) { return std::to_string(v); }

// ------------------------------------------------------------ file access

// tinygltf reads external buffers and images through these: only resource
// paths (relative, no "..") inside the resources folder, and nothing when the
// model has no resource path.
struct FileAccess {
  // Set when the model has a resource path. The callbacks get this object through their user
  // pointer, so it has to live as long as the loader may call them.
  bool allowed = false;
};

// The order of the tests counts: a path that is not allowed or fails IsSafePath never reaches
// LoadText. Existence is found by loading the whole text.
bool FileExists(const std::string& path, void* user) {
  auto* access = static_cast<FileAccess*>(user);
  return access->allowed && Resources::IsSafePath(path) && Resources::LoadText(path).has_value();
}

// Returns the path untouched, with no expansion of home folders or variables, so the path that
// IsSafePath judges is the one that is read.
std::string ExpandFilePath(const std::string& path, void*) { return path; }

// Replaces the contents of out on success and leaves it alone on failure. The size limit holds for
// each external file separately, and a file above it is reported like a missing one. Messages are
// appended to err, which may be null.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto* access = static_cast<FileAccess*>(user);
  if (!access->allowed || !Resources::IsSafePath(path)) {
    if (err) *err += "external file \"" + path + "\" is not inside the resources folder\n";
    return false;
  }
  auto bytes = Resources::LoadText(path);
  if (!bytes || bytes->size() > Model::kMaxFileBytes) {
    if (err) *err += "missing external file \"" + path + "\"\n";
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written\n";
  return false;
}

// Reads only the header first, so an image that claims huge dimensions is refused before memory
// for its pixels is taken. What it stores (4 components, 8 bits, width * height * 4 bytes) is what
// MakeTexture later insists on.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
  int w = 0, h = 0, comp = 0;
  if (size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &comp)) {
    if (err) *err += "image " + Str(index) + " is not a PNG or JPEG it can read\n";
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    if (err)
      *err += "image " + Str(index) + " is " + Str(w) + "x" + Str(h) + ", more than " + Str(kMaxImageSide) +
              " a side\n";
    return false;
  }
  // The last argument makes stb convert to RGBA whatever the file holds. comp still receives the
  // file's own channel count, 3 for a plain JPEG, so the image's component is set to 4 and not to
  // comp.
  unsigned char* pixels = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
  if (!pixels) {
    if (err) *err += "image " + Str(index) + " could not be decoded\n";
    return false;
  }
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The pixels are copied out before stb's buffer is freed. The cast to size_t comes before the
  // multiplication, so the product is not formed in int.
  image->image.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

// ------------------------------------------------------------ accessors

// A checked window on an accessor's elements: every element lies inside its
// buffer view, and the view inside its buffer.
struct View {
  const uint8_t* base = nullptr;  // null: every value is zero (no buffer view)
  // Bytes from the start of one element to the start of the next. It stays 0 when base is null,
  // where Raw returns before using it.
  size_t stride = 0;
  size_t count = 0;
  int comps = 0;
  int componentType = 0;
  int componentSize = 0;
  bool normalized = false;

  // Does no range checks: the caller keeps i below count and c below comps. With stride 12 and
  // float components, element 2, component 1 lies at 2 * 12 + 1 * 4 = byte 28. The result is a
  // double because it holds every 32-bit index exactly, while a float would already round
  // 16777217. memcpy is used because the address need not be aligned for the type.
  double Raw(size_t i, int c) const {
    if (!base) return 0.0;
    const uint8_t* p = base + i * stride + static_cast<size_t>(c) * static_cast<size_t>(componentSize);
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        int8_t v;
        std::memcpy(&v, p, 1);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *p;
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      // Reached for floats: CheckedView admits just the component types its caller lists, and the
      // lists in use name none beyond those handled here.
      default: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }

  // As a float: normalized integers scaled as glTF defines.
  float Float(size_t i, int c) const {
    // The signed types have one more negative value than positive ones, so -128 / 127 = -1.008 is
    // raised to -1. Without the normalized flag an integer keeps its plain value, so a byte 3
    // becomes 3.0.
    double v = Raw(i, c);
    if (normalized) {
      switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
          return static_cast<float>(std::max(v / 127.0, -1.0));
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          return static_cast<float>(v / 255.0);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
          return static_cast<float>(std::max(v / 32767.0, -1.0));
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
          return static_cast<float>(v / 65535.0);
        default:
          break;
      }
    }
    return static_cast<float>(v);
  }
};

// Gives 0 for a type it does not know. CheckedView takes remainders by this size, so the test
// against the allowed types has to come before them.
int ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// The 0 for unsupported shapes equals no width a caller asks for, so CheckedView refuses them with
// its ordinary "expected" message.
int ComponentsOf(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    case TINYGLTF_TYPE_MAT4:
      return 16;
    default:
      return 0;  // MAT2 and MAT3 carry column padding no model here needs
  }
}

// Takes the component count, not a glTF type constant. The default stands for 16, the one other
// width requested here.
const char* TypeName(int comps) {
  switch (comps) {
    case 1:
      return "SCALAR";
    case 2:
      return "VEC2";
    case 3:
      return "VEC3";
    case 4:
      return "VEC4";
    default:
      return "MAT4";
  }
}

// `what` names the use in messages ("mesh 0 primitive 1 POSITION"); `comps`
// is the element width wanted and `types` the component types allowed.
View CheckedView(const tinygltf::Model& m, int index, const std::string& what, int comps,
                 std::initializer_list<int> types) {
  // The tests run in an order where each makes the next step valid: the index before the accessor
  // is read, the type before its size is used, the view and buffer indices before those are read,
  // and the byte ranges last. Once a View is returned, loops up to its count need no further
  // bounds checks.
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
    Refuse(what + ": accessor " + Str(index) + " does not exist (" + Str(m.accessors.size()) + " accessors)");
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  const std::string name = what + " (accessor " + Str(index) + ")";
  if (a.sparse.isSparse) Refuse(name + ": sparse accessors are not supported");
  if (ComponentsOf(a.type) != comps) Refuse(name + ": expected " + TypeName(comps) + " elements");
  if (std::find(types.begin(), types.end(), a.componentType) == types.end())
    Refuse(name + ": component type " + Str(a.componentType) + " is not allowed here");
  View v;
  v.comps = comps;
  v.componentType = a.componentType;
  v.componentSize = ComponentSize(a.componentType);
  v.normalized = a.normalized;
  v.count = a.count;
  // Must come before the span is worked out, since count - 1 would wrap round for an empty
  // accessor. Callers may therefore rely on at least one element.
  if (a.count == 0) Refuse(name + ": no elements");
  if (a.count > kMaxElements)
    Refuse(name + ": " + Str(a.count) + " elements, more than " + Str(kMaxElements));
  const uint64_t elementSize = static_cast<uint64_t>(v.componentSize) * static_cast<uint64_t>(comps);
  if (a.bufferView < 0) return v;  // all zeros, as glTF defines
  if (static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    Refuse(name + ": buffer view " + Str(a.bufferView) + " does not exist (" + Str(m.bufferViews.size()) +
           " views)");
  const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m.buffers.size())
    Refuse(name + ": buffer " + Str(bv.buffer) + " is missing (" + Str(m.buffers.size()) + " buffers)");
  const tinygltf::Buffer& buffer = m.buffers[static_cast<size_t>(bv.buffer)];
  const uint64_t bufferSize = buffer.data.size();
  // Written as a subtraction so that offset + length cannot wrap. With a buffer of 100 bytes,
  // offset 90 and length 20, the test is 20 > 10 and the view is refused.
  if (bv.byteOffset > bufferSize || bv.byteLength > bufferSize - bv.byteOffset)
    Refuse(name + ": buffer view " + Str(a.bufferView) + " (bytes " + Str(bv.byteOffset) + " + " +
           Str(bv.byteLength) + ") runs past buffer " + Str(bv.buffer) + " (" + Str(bufferSize) + " bytes)");
  // A byteStride of 0 means the elements are tightly packed, so 12 for three floats. A given
  // stride may be larger for interleaved data, up to glTF's limit of 252, but never smaller than
  // an element, or neighbours would overlap.
  uint64_t stride = bv.byteStride == 0 ? elementSize : bv.byteStride;
  if (stride < elementSize || stride > 252 || stride % static_cast<uint64_t>(v.componentSize) != 0)
    Refuse(name + ": byte stride " + Str(bv.byteStride) + " does not fit " + Str(elementSize) +
           "-byte elements");
  if (a.byteOffset % static_cast<uint64_t>(v.componentSize) != 0)
    Refuse(name + ": byte offset " + Str(a.byteOffset) + " is not aligned to its components");
  // The last element needs its own size, not a whole stride: 3 elements of 12 bytes at stride 16
  // from byte 4 need 4 + 32 + 12 = 48 bytes. The separate test of byteOffset below catches an
  // offset so large that this sum wrapped.
  const uint64_t span = a.byteOffset + stride * (static_cast<uint64_t>(a.count) - 1) + elementSize;
  if (a.byteOffset > bv.byteLength || span > bv.byteLength)
    Refuse(name + ": " + Str(a.count) + " elements from byte " + Str(a.byteOffset) + " need " + Str(span) +
           " bytes; buffer view " + Str(a.bufferView) + " has " + Str(bv.byteLength));
  // Points into the glTF model's own buffer without copying, so the View is valid only while that
  // model lives and its buffers are not changed.
  v.base = buffer.data.data() + bv.byteOffset + a.byteOffset;
  v.stride = static_cast<size_t>(stride);
  return v;
}

constexpr std::initializer_list<int> kFloat = {TINYGLTF_COMPONENT_TYPE_FLOAT};

// The list is a static because an initializer_list does not own its elements: returning a braced
// list directly would leave the caller with a dangling array.
std::initializer_list<int> NormalizedOrFloat() {
  static const std::initializer_list<int> t = {TINYGLTF_COMPONENT_TYPE_FLOAT,
                                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
  return t;
}

// CheckedView tests the component type but not the normalized flag. Without this test a byte
// weight of 255 could come through as 255.0 and not 1.0.
void RequireNormalized(const View& v, const std::string& what) {
  if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !v.normalized)
    Refuse(what + ": integer components must be normalized");
}

// ------------------------------------------------------------ conversions

// glTF (right-handed) to the engine (left-handed): mirror x.
Vector3 Point(float x, float y, float z) { return Vector3(-x, y, z); }
// Mirroring x keeps the sense of a turn about x and reverses turns about y and z, hence the two
// signs. A quarter turn about y, (0, 0.707, 0, 0.707), takes glTF's (0, 0, 1) to (1, 0, 0); the
// converted (0, -0.707, 0, 0.707) takes it to (-1, 0, 0), which is what Point makes of that
// result.
Quaternion Rotation(float x, float y, float z, float w) { return Quaternion(x, -y, -z, w); }

// The matrix form of the same change of frame: mirror, transform, mirror back. Entries in row 0 or
// column 0 change sign once, while (0, 0) lies in both and changes twice, so it stays. The x
// translation at (0, 3) is negated, in step with Point.
Matrix4x4 MirrorX(const Matrix4x4& m) {
  Matrix4x4 out = m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if ((r == 0) != (c == 0)) out(r, c) = -m(r, c);
  return out;
}

Quaternion FromRotationMatrix(const float r[3][3]) {
  // r[row][col], orthonormal.
  float trace = r[0][0] + r[1][1] + r[2][2];
  // Each branch takes the root for a component known to be large, so that s, four times that
  // component, is not near zero when the others are divided by it. Half a turn about y has the
  // diagonal (-1, 1, -1): the trace is -1, the third branch gives s = 4, and the result is (0, 1,
  // 0, 0).
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = Quaternion((r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s);
  } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
    float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
    q = Quaternion(0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s);
  } else if (r[1][1] > r[2][2]) {
    float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
    q = Quaternion((r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s);
  } else {
    float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
    q = Quaternion((r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s);
  }
  // Takes out the rounding left from columns that were themselves divided by a computed length.
  return q.normalized();
}

bool Finite(float v) { return std::isfinite(v); }

// Linear glTF colour factor to the engine's display colour.
float ToSrgb(double linear) {
  // Clamped first, so factors above 1 end at 1. The curve is the sRGB one, straight near black and
  // a power above it: linear 0.5 becomes about 0.735.
  double c = std::clamp(linear, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// ------------------------------------------------------------ the reader

class Reader {
 public:
  // Borrows the glTF model and the output by reference; both have to outlive the Reader. The
  // prefix starts every resource path it makes, and the stem names the root.
  Reader(const tinygltf::Model& m, std::string prefix, std::string stem, ModelData& out)
      : _fileStem(std::move(stem)), _m(m), _prefix(std::move(prefix)), _out(out) {}

  // The order is required. Node looks up material paths that Materials has filled in, and
  // Animations needs the node paths and scene flags from Hierarchy. Meant to run once per Reader,
  // since a second call would append the materials and clips again.
  Json Build() {
    CheckExtensions();
    Materials();
    Hierarchy();
    Animations();
    return _root;
  }

 private:
  // An optional extension that is unknown is ignored, because glTF lets a reader do without it.
  // The compression extensions are refused even when the file does not list them as required,
  // since the accessors would not give plain geometry.
  void CheckExtensions() {
    for (const std::string& e : _m.extensionsRequired)
      if (e != "KHR_materials_unlit") Refuse("requires the extension " + e + ", which is not supported");
    for (size_t i = 0; i < _m.meshes.size(); ++i)
      for (const auto& p : _m.meshes[i].primitives)
        if (p.extensions.count("KHR_draco_mesh_compression") || p.extensions.count("EXT_meshopt_compression"))
          Refuse("mesh " + Str(i) + " is compressed, which is not supported");
    for (size_t i = 0; i < _m.bufferViews.size(); ++i)
      if (_m.bufferViews[i].extensions.count("EXT_meshopt_compression"))
        Refuse("buffer view " + Str(i) + " is compressed, which is not supported");
  }

  // ---------------------------------------------------------- materials

  void Materials() {
    // One slot per glTF texture, filled on first use, so materials naming the same texture share
    // one Texture2D and textures that no material uses are not made.
    std::vector<std::shared_ptr<Texture2D>> textures(_m.textures.size());
    for (size_t i = 0; i < _m.materials.size(); ++i) {
      const tinygltf::Material& g = _m.materials[i];
      const bool unlit = g.extensions.count("KHR_materials_unlit") > 0;
      auto mat = std::make_shared<Material>(unlit ? "Unlit" : "Lit");
      mat->SetName(g.name.empty() ? "Material" + Str(i) : g.name);
      const auto& f = g.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) {
        for (double v : f)
          if (!std::isfinite(v)) Refuse("material " + Str(i) + ": base colour factor is not a number");
        // The three colour channels go through the sRGB curve. Alpha is not a light level, so it
        // is only clamped.
        mat->SetColor(
            Color(ToSrgb(f[0]), ToSrgb(f[1]), ToSrgb(f[2]), static_cast<float>(std::clamp(f[3], 0.0, 1.0))));
      }
      const int t = g.pbrMetallicRoughness.baseColorTexture.index;
      if (t >= 0) {
        if (static_cast<size_t>(t) >= _m.textures.size())
          Refuse("material " + Str(i) + ": texture " + Str(t) + " does not exist");
        // BuildMesh reads TEXCOORD_0 alone, so a texture mapped by another set would be drawn with
        // the wrong coordinates.
        if (g.pbrMetallicRoughness.baseColorTexture.texCoord != 0)
          Refuse("material " + Str(i) + ": only the first texture coordinates are supported");
        if (!textures[static_cast<size_t>(t)]) textures[static_cast<size_t>(t)] = MakeTexture(t);
        mat->SetMainTexture(textures[static_cast<size_t>(t)]);
      }
      if (g.alphaMode == "BLEND") mat->SetRenderQueue(3000);
      // Built from the index and not the name, because glTF names may be empty or repeated. One
      // path is added per material in file order, so Node can index materialPaths with the glTF
      // material number, and ParseOrThrow can pair paths with materials.
      const std::string path = _prefix + "#material" + Str(i);
      _out.materials.push_back(mat);
      _out.materialPaths.push_back(path);
    }
  }

  // The caller has checked the index. The image is tested again here because an entry can exist
  // without decoded pixels; negative sizes become 0 before the cast, so they cannot turn into huge
  // counts.
  std::shared_ptr<Texture2D> MakeTexture(int index) {
    const tinygltf::Texture& t = _m.textures[static_cast<size_t>(index)];
    if (t.source < 0 || static_cast<size_t>(t.source) >= _m.images.size())
      Refuse("texture " + Str(index) + ": image " + Str(t.source) + " does not exist");
    const tinygltf::Image& img = _m.images[static_cast<size_t>(t.source)];
    const size_t bytes =
        static_cast<size_t>(std::max(img.width, 0)) * static_cast<size_t>(std::max(img.height, 0)) * 4;
    if (img.width <= 0 || img.height <= 0 || img.component != 4 || img.bits != 8 || img.image.size() != bytes)
      Refuse("texture " + Str(index) + ": image " + Str(t.source) + " has no usable pixels");
    auto tex = std::make_shared<Texture2D>(img.width, img.height,
                                           img.name.empty() ? "Image" + Str(t.source) : img.name);
    // glTF's first image row is v = 0, as the GL upload takes it.
    tex->MutablePixels() = img.image;
    // Without a usable sampler the texture repeats, which is glTF's default. With one, wrapS
    // decides the single wrap mode, and anything but clamp-to-edge also becomes Repeat. The filter
    // mode is touched only for a nearest magnification filter.
    if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < _m.samplers.size()) {
      const tinygltf::Sampler& s = _m.samplers[static_cast<size_t>(t.sampler)];
      if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) tex->SetFilterMode(FilterMode::Point);
      tex->SetWrapMode(s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE ? TextureWrapMode::Clamp
                                                                      : TextureWrapMode::Repeat);
    } else {
      tex->SetWrapMode(TextureWrapMode::Repeat);
    }
    return tex;
  }

  // ---------------------------------------------------------- meshes

  // The engine mesh of glTF mesh `mesh` as skinned by `skin` (-1: none),
  // made on first use.
  std::string MeshPath(int mesh, int skin) {
    // The key is the pair because the same glTF mesh under two skins needs different bind poses
    // and a joint check against a different count. Under the prefix "Models/Rider", mesh 2 becomes
    // "Models/Rider#mesh2" without a skin and "Models/Rider#mesh2.0" with skin 0. Nodes that share
    // both share the built mesh.
    const auto key = std::make_pair(mesh, skin);
    if (auto it = _meshPaths.find(key); it != _meshPaths.end()) return it->second;
    auto built = BuildMesh(mesh, skin);
    std::string path = _prefix + "#mesh" + Str(mesh) + (skin >= 0 ? "." + Str(skin) : "");
    _out.meshes.push_back(built);
    _out.meshPaths.push_back(path);
    _meshPaths.emplace(key, path);
    return path;
  }

  // Joins all primitives into one set of vertex arrays, with one submesh per primitive in file
  // order. The arrays for normals, coordinates, colours and weights stay as long as pos, so an
  // attribute missing from one primitive cannot shift those of the next. The skin index must have
  // been checked already, as it is used directly.
  std::shared_ptr<Mesh> BuildMesh(int meshIndex, int skin) {
    const tinygltf::Mesh& gm = _m.meshes[static_cast<size_t>(meshIndex)];
    const std::string meshName = "mesh " + Str(meshIndex);
    auto mesh = std::make_shared<Mesh>(gm.name.empty() ? "Mesh" + Str(meshIndex) : gm.name);
    if (gm.primitives.empty()) Refuse(meshName + " has no primitives");
    size_t jointCount = skin >= 0 ? _m.skins[static_cast<size_t>(skin)].joints.size() : 0;
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color32> col;
    std::vector<BoneWeight4> bw;
    bool anyNormals = false, allNormals = true, anyUv = false, anyColor = false;
    std::vector<std::vector<uint32_t>> submeshes;
    for (size_t p = 0; p < gm.primitives.size(); ++p) {
      const tinygltf::Primitive& prim = gm.primitives[p];
      const std::string what = meshName + " primitive " + Str(p);
      // A mode of -1 is one the file left out, for which glTF's default is triangles.
      if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
        Refuse(what + ": mode " + Str(prim.mode) + " is not supported (triangles only)");
      auto attr = [&](const char* key) -> int {
        auto it = prim.attributes.find(key);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      if (attr("POSITION") < 0) Refuse(what + " has no POSITION");
      View vp = CheckedView(_m, attr("POSITION"), what + " POSITION", 3, kFloat);
      // Where this primitive's vertices begin in the joined arrays. Its attributes are written
      // from here, and its indices, which count from 0 within the primitive, are raised by it.
      const size_t first = pos.size();
      const size_t n = vp.count;
      if (first + n > kMaxElements) Refuse(meshName + ": more than " + Str(kMaxElements) + " vertices");
      for (size_t i = 0; i < n; ++i) {
        float x = vp.Float(i, 0), y = vp.Float(i, 1), z = vp.Float(i, 2);
        if (!Finite(x) || !Finite(y) || !Finite(z))
          Refuse(what + " POSITION: vertex " + Str(i) + " is not a number");
        pos.push_back(Point(x, y, z));
      }
      auto sameCount = [&](const View& v, const char* key) {
        if (v.count != n)
          Refuse(what + " " + key + ": " + Str(v.count) + " elements for " + Str(n) + " vertices");
      };
      // Extends the array only for the new vertices. Up is a placeholder that keeps the lengths
      // equal; if it remains in any primitive, allNormals is false and the normals are
      // recalculated at the end.
      nrm.resize(pos.size(), Vector3::up);
      if (attr("NORMAL") >= 0) {
        View v = CheckedView(_m, attr("NORMAL"), what + " NORMAL", 3, kFloat);
        sameCount(v, "NORMAL");
        for (size_t i = 0; i < n; ++i) nrm[first + i] = Point(v.Float(i, 0), v.Float(i, 1), v.Float(i, 2));
        anyNormals = true;
      } else {
        allNormals = false;
      }
      uv.resize(pos.size(), Vector2::zero);
      if (attr("TEXCOORD_0") >= 0) {
        View v = CheckedView(_m, attr("TEXCOORD_0"), what + " TEXCOORD_0", 2, NormalizedOrFloat());
        sameCount(v, "TEXCOORD_0");
        RequireNormalized(v, what + " TEXCOORD_0");
        for (size_t i = 0; i < n; ++i) uv[first + i] = Vector2(v.Float(i, 0), v.Float(i, 1));
        anyUv = true;
      }
      col.resize(pos.size(), Color32(255, 255, 255, 255));
      if (attr("COLOR_0") >= 0) {
        const int index = attr("COLOR_0");
        // COLOR_0 may have three or four components, so the type is looked at before CheckedView
        // is told what to expect. An index past the accessors falls to 4 here and is then refused
        // by CheckedView.
        const int comps = static_cast<size_t>(index) < _m.accessors.size() &&
                                  _m.accessors[static_cast<size_t>(index)].type == TINYGLTF_TYPE_VEC3
                              ? 3
                              : 4;
        View v = CheckedView(_m, index, what + " COLOR_0", comps, NormalizedOrFloat());
        sameCount(v, "COLOR_0");
        RequireNormalized(v, what + " COLOR_0");
        // Rounds to the nearest byte after the sRGB curve, so linear 0.5 becomes 188. Alpha skips
        // the curve, and 0.5 there becomes 128. A primitive whose colours have three components
        // gets alpha 255.
        auto byte = [](float f) { return static_cast<uint8_t>(std::lround(ToSrgb(f) * 255.0f)); };
        for (size_t i = 0; i < n; ++i)
          col[first + i] = Color32(
              byte(v.Float(i, 0)), byte(v.Float(i, 1)), byte(v.Float(i, 2)),
              comps == 4 ? static_cast<uint8_t>(std::lround(std::clamp(v.Float(i, 3), 0.0f, 1.0f) * 255.0f))
                         : 255);
        anyColor = true;
      }
      if (skin >= 0) {
        if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0)
          Refuse(what + " is skinned but has no JOINTS_0 and WEIGHTS_0");
        View vj =
            CheckedView(_m, attr("JOINTS_0"), what + " JOINTS_0", 4,
                        {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
        View vw = CheckedView(_m, attr("WEIGHTS_0"), what + " WEIGHTS_0", 4, NormalizedOrFloat());
        sameCount(vj, "JOINTS_0");
        sameCount(vw, "WEIGHTS_0");
        RequireNormalized(vw, what + " WEIGHTS_0");
        // Joint numbers are positions in the skin's joint list, not node numbers. They are checked
        // only where the weight is above zero, since exporters may leave stray numbers in unused
        // slots; such slots are set to bone 0.
        for (size_t i = 0; i < n; ++i) {
          BoneWeight4 b;
          float sum = 0.0f;
          for (int k = 0; k < 4; ++k) {
            const double j = vj.Raw(i, k);
            float w = vw.Float(i, k);
            if (!Finite(w) || w < 0.0f)
              Refuse(what + " WEIGHTS_0: vertex " + Str(i) + " has a negative weight");
            if (w > 0.0f && j >= static_cast<double>(jointCount))
              Refuse(what + " JOINTS_0: vertex " + Str(i) + " uses joint " + Str(static_cast<size_t>(j)) +
                     ", past the skin's " + Str(jointCount) + " joints");
            b.bones[k] = w > 0.0f ? static_cast<uint16_t>(j) : 0;
            b.weights[k] = w;
            sum += w;
          }
          // A vertex with practically no weight takes the default BoneWeight4, which avoids
          // dividing by almost zero. Otherwise the four weights are scaled to add up to 1: 0.5 and
          // 0.3 become 0.625 and 0.375.
          if (sum <= 1e-6f) {
            b = BoneWeight4{};
          } else {
            for (float& w : b.weights) w /= sum;
          }
          bw.push_back(b);
        }
      }
      std::vector<uint32_t> tris;
      if (prim.indices >= 0) {
        View vi = CheckedView(_m, prim.indices, what + " indices", 1,
                              {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
        if (vi.count % 3 != 0) Refuse(what + ": " + Str(vi.count) + " indices do not make whole triangles");
        tris.resize(vi.count);
        // The index is checked against this primitive's vertex count before it is moved, or it
        // could reach into a neighbour's vertices. If 100 vertices came before, index 5 is stored
        // as 105.
        for (size_t i = 0; i < vi.count; ++i) {
          const double index = vi.Raw(i, 0);
          if (index >= static_cast<double>(n))
            Refuse(what + ": index " + Str(static_cast<size_t>(index)) + " past the primitive's " + Str(n) +
                   " vertices");
          tris[i] = static_cast<uint32_t>(first + static_cast<size_t>(index));
        }
      } else {
        // Without indices the vertices are taken in order, three to a triangle.
        if (n % 3 != 0) Refuse(what + ": " + Str(n) + " vertices do not make whole triangles");
        tris.resize(n);
        for (size_t i = 0; i < n; ++i) tris[i] = static_cast<uint32_t>(first + i);
      }
      // Mirrored, the model looks on screen as it does in glTF, fronts
      // counter-clockwise; the engine's fronts wind clockwise, so two
      // corners of every triangle trade places.
      for (size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
      submeshes.push_back(std::move(tris));
    }
    mesh->SetVertices(std::move(pos));
    // An attribute found in no primitive is not set at all, so the placeholders never pass for
    // data from the file.
    if (anyNormals) mesh->SetNormals(std::move(nrm));
    if (anyUv) mesh->SetUV(std::move(uv));
    if (anyColor) mesh->SetColors(std::move(col));
    mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (size_t s = 0; s < submeshes.size(); ++s)
      mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
    // Done after the triangles are set, because the normals come from them. One primitive without
    // normals is enough to cause it, and it is asked of the whole mesh.
    if (!allNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    if (skin >= 0) {
      mesh->SetBindPoses(BindPoses(skin));
      if (!mesh->SetBoneWeights(std::move(bw))) Refuse(meshName + ": bone weights do not fit the skin");
    }
    return mesh;
  }

  // Gives one matrix per joint, in joint order. Without an accessor they are identity, as glTF
  // defines; extra matrices beyond the joints are ignored. Each is mirrored, so that it agrees
  // with the mirrored vertices and nodes.
  std::vector<Matrix4x4> BindPoses(int skin) {
    const tinygltf::Skin& s = _m.skins[static_cast<size_t>(skin)];
    std::vector<Matrix4x4> out(s.joints.size(), Matrix4x4::identity);
    if (s.inverseBindMatrices >= 0) {
      View v =
          CheckedView(_m, s.inverseBindMatrices, "skin " + Str(skin) + " inverseBindMatrices", 16, kFloat);
      if (v.count < s.joints.size())
        Refuse("skin " + Str(skin) + ": " + Str(v.count) + " inverse bind matrices for " +
               Str(s.joints.size()) + " joints");
      for (size_t j = 0; j < s.joints.size(); ++j) {
        Matrix4x4 m;
        for (int k = 0; k < 16; ++k) {
          m.m[k] = v.Float(j, k);
          if (!Finite(m.m[k]))
            Refuse("skin " + Str(skin) + ": inverse bind matrix " + Str(j) + " is not a number");
        }
        out[j] = MirrorX(m);
      }
    }
    return out;
  }

  // ---------------------------------------------------------- nodes

  void Hierarchy() {
    // Finds each node's parent, chooses the roots, then walks the trees twice: Name gives every
    // node its path and Node writes the JSON. Two walks are needed because a mesh's skin may name
    // joints that come later in the tree.
    const size_t count = _m.nodes.size();
    std::vector<int> parent(count, -1);
    for (size_t i = 0; i < count; ++i)
      for (int c : _m.nodes[i].children) {
        if (c < 0 || static_cast<size_t>(c) >= count)
          Refuse("node " + Str(i) + ": child " + Str(c) + " does not exist (" + Str(count) + " nodes)");
        // With a single parent per node, a loop such as 1 -> 2 -> 1 passes here, but every node in
        // it has a parent. Roots must have none, so the recursive walks that start at roots cannot
        // enter a loop.
        if (parent[static_cast<size_t>(c)] >= 0 || static_cast<size_t>(c) == i)
          Refuse("node " + Str(c) + " has more than one parent");
        parent[static_cast<size_t>(c)] = static_cast<int>(i);
      }
    std::vector<int> roots;
    if (!_m.scenes.empty()) {
      // A file that names no default scene gets its first one. When there are no scenes at all,
      // every node without a parent is a root.
      const int scene = _m.defaultScene >= 0 ? _m.defaultScene : 0;
      if (static_cast<size_t>(scene) >= _m.scenes.size()) Refuse("scene " + Str(scene) + " does not exist");
      roots = _m.scenes[static_cast<size_t>(scene)].nodes;
      for (int r : roots) {
        if (r < 0 || static_cast<size_t>(r) >= count)
          Refuse("the scene's node " + Str(r) + " does not exist");
        if (parent[static_cast<size_t>(r)] >= 0)
          Refuse("the scene's node " + Str(r) + " is a child of another node");
      }
    } else {
      for (size_t i = 0; i < count; ++i)
        if (parent[i] < 0) roots.push_back(static_cast<int>(i));
    }
    if (roots.empty()) Refuse("has no nodes");
    // All three are indexed by glTF node number. Nodes outside the chosen scene keep an empty name
    // and path and a false flag.
    _paths.assign(count, std::string());
    _inScene.assign(count, false);
    _names.assign(count, std::string());
    // First every node's name and path, so skins can name their joints.
    if (roots.size() == 1) {
      // A single root becomes the model's root: it takes the file's name in place of its own and
      // has the empty path. Several roots are put under a new node named after the file, and each
      // then has its own name as its path.
      Name(roots[0], "", _fileStem, 0, true);
    } else {
      std::set<std::string> taken;
      for (int r : roots) Name(r, "", Unique(NodeName(r), r, taken), 0, false);
    }
    if (roots.size() == 1) {
      _root = Node(roots[0]);
    } else {
      _root = Json::object();
      _root["name"] = _fileStem;
      Json children = Json::array();
      for (int r : roots) children.push_back(Node(r));
      _root["children"] = std::move(children);
    }
    // Counts the joints of every skin in the file, used or not, so a joint shared by two skins
    // counts twice.
    for (size_t s = 0; s < _m.skins.size(); ++s)
      _out.boneCount += static_cast<int>(_m.skins[s].joints.size());
  }

  // Slashes are replaced because they separate the steps of a path, so "Arm/L" becomes "Arm_L". A
  // node called "." would look like the root reference that RefPath writes, so it is given a
  // numbered name, as are ".." and the empty name.
  std::string NodeName(int i) const {
    std::string n = _m.nodes[static_cast<size_t>(i)].name;
    if (n.empty() || n == "." || n == "..") n = "Node" + Str(i);
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
  }

  // The first use keeps its name; a later one gets its index. Siblings both named "Arm" at nodes 4
  // and 7 become "Arm" and "Arm_7", or "Arm_7_" if that was taken as well. The result is added to
  // taken, which sets the scope of uniqueness.
  static std::string Unique(std::string name, int index, std::set<std::string>& taken) {
    if (taken.count(name)) name += "_" + Str(index);
    while (taken.count(name)) name += "_";
    taken.insert(name);
    return name;
  }

  // Gives node `i` (and its subtree) its name and path from the model's root.
  void Name(int i, const std::string& parentPath, const std::string& name, int depth, bool isRoot) {
    if (depth > kMaxDepth) Refuse("nodes nest more than " + Str(kMaxDepth) + " deep");
    // Catches a scene that lists the same root twice, which the parent test cannot see.
    if (_inScene[static_cast<size_t>(i)]) Refuse("node " + Str(i) + " appears twice in the scene");
    _inScene[static_cast<size_t>(i)] = true;
    _names[static_cast<size_t>(i)] = name;
    // The root's path is empty, so its children start without a slash: "Hips", then "Hips/Spine".
    // Names are made unique per parent, which is enough to make each path unique.
    _paths[static_cast<size_t>(i)] = isRoot ? "" : (parentPath.empty() ? name : parentPath + "/" + name);
    std::set<std::string> taken;
    for (int c : _m.nodes[static_cast<size_t>(i)].children)
      Name(c, _paths[static_cast<size_t>(i)], Unique(NodeName(c), c, taken), depth + 1, false);
  }

  // The root's empty path is written as ".". A node outside the scene has an empty path too and
  // would look like the root, so CheckSkin has to reject those before joints are written.
  std::string RefPath(int node) const {
    const std::string& p = _paths[static_cast<size_t>(node)];
    return p.empty() ? "." : p;
  }

  Json Node(int i) {
    const tinygltf::Node& n = _m.nodes[static_cast<size_t>(i)];
    const std::string what = "node " + Str(i);
    Json j = Json::object();
    j["name"] = _names[static_cast<size_t>(i)];
    Vector3 t = Vector3::zero, s = Vector3::one;
    Quaternion r = Quaternion::identity;
    // A matrix is mirrored and then split up: the last column is the position, the length of each
    // of the first three columns is a scale, and the columns divided by their lengths form the
    // rotation.
    if (n.matrix.size() == 16) {
      Matrix4x4 m;
      for (int k = 0; k < 16; ++k) m.m[k] = static_cast<float>(n.matrix[static_cast<size_t>(k)]);
      m = MirrorX(m);
      t = Vector3(m(0, 3), m(1, 3), m(2, 3));
      float rot[3][3];
      for (int c = 0; c < 3; ++c) {
        Vector3 col(m(0, c), m(1, c), m(2, c));
        // A column (0, 2, 0) gives scale 2 and direction (0, 1, 0). A column of practically no
        // length cannot be divided, so it takes the matching identity column and the scale alone
        // records the collapse.
        float len = col.magnitude();
        (c == 0 ? s.x : c == 1 ? s.y : s.z) = len;
        for (int row = 0; row < 3; ++row)
          rot[row][c] = len > 1e-12f ? m(row, c) / len : (row == c ? 1.0f : 0.0f);
      }
      r = FromRotationMatrix(rot);
    } else {
      if (!n.matrix.empty()) Refuse(what + ": a matrix needs 16 numbers");
      if (n.translation.size() == 3)
        t = Point(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                  static_cast<float>(n.translation[2]));
      else if (!n.translation.empty())
        Refuse(what + ": translation needs 3 numbers");
      if (n.rotation.size() == 4)
        r = Rotation(static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                     static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3]));
      else if (!n.rotation.empty())
        Refuse(what + ": rotation needs 4 numbers");
      if (n.scale.size() == 3)
        s = Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                    static_cast<float>(n.scale[2]));
      else if (!n.scale.empty())
        Refuse(what + ": scale needs 3 numbers");
    }
    for (float v : {t.x, t.y, t.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z})
      if (!Finite(v)) Refuse(what + ": its transform is not a number");
    // Values equal to the defaults are left out of the JSON. The comparison is the approximate
    // one, so an offset shorter than about 1e-5 counts as none.
    if (t != Vector3::zero) j["position"] = {t.x, t.y, t.z};
    if (!(r == Quaternion::identity)) j["rotation"] = {{"x", r.x}, {"y", r.y}, {"z", r.z}, {"w", r.w}};
    if (s != Vector3::one) j["scale"] = {s.x, s.y, s.z};
    if (n.mesh >= 0) {
      if (static_cast<size_t>(n.mesh) >= _m.meshes.size())
        Refuse(what + ": mesh " + Str(n.mesh) + " does not exist (" + Str(_m.meshes.size()) + " meshes)");
      if (n.skin >= 0 && static_cast<size_t>(n.skin) >= _m.skins.size())
        Refuse(what + ": skin " + Str(n.skin) + " does not exist (" + Str(_m.skins.size()) + " skins)");
      // Has to come before MeshPath and RefPath, which use the skin's joints without checking
      // them.
      if (n.skin >= 0) CheckSkin(n.skin);
      // One entry per primitive, so the list lines up with the submeshes BuildMesh makes. A
      // primitive without a material puts in an empty string to hold its place.
      Json materials = Json::array();
      for (const auto& prim : _m.meshes[static_cast<size_t>(n.mesh)].primitives) {
        if (prim.material >= 0 && static_cast<size_t>(prim.material) >= _out.materialPaths.size())
          Refuse("mesh " + Str(n.mesh) + ": material " + Str(prim.material) + " does not exist");
        materials.push_back(prim.material >= 0 ? _out.materialPaths[static_cast<size_t>(prim.material)] : "");
      }
      const std::string mesh = MeshPath(n.mesh, n.skin);
      Json comps = Json::array();
      if (n.skin >= 0) {
        const tinygltf::Skin& sk = _m.skins[static_cast<size_t>(n.skin)];
        Json bones = Json::array();
        for (int b : sk.joints) bones.push_back(RefPath(b));
        Json c = {
            {"type", "SkinnedMeshRenderer"}, {"mesh", mesh}, {"materials", materials}, {"bones", bones}};
        // Without a skeleton node the first joint serves as root bone; front() is valid because
        // CheckSkin refused an empty joint list.
        const int top = sk.skeleton >= 0 ? sk.skeleton : sk.joints.front();
        c["rootBone"] = RefPath(top);
        comps.push_back(std::move(c));
      } else {
        comps.push_back({{"type", "MeshFilter"}, {"mesh", mesh}});
        comps.push_back({{"type", "MeshRenderer"}, {"materials", materials}});
      }
      j["components"] = std::move(comps);
    }
    if (!n.children.empty()) {
      Json children = Json::array();
      for (int c : n.children) children.push_back(Node(c));
      j["children"] = std::move(children);
    }
    return j;
  }

  // Called for each node that uses a skin, so a skin no node uses is not checked. Joints and
  // skeleton must lie in the chosen scene, because the bones are written as paths within it.
  void CheckSkin(int skin) {
    const tinygltf::Skin& s = _m.skins[static_cast<size_t>(skin)];
    const std::string what = "skin " + Str(skin);
    if (s.joints.empty()) Refuse(what + " has no joints");
    if (s.joints.size() > static_cast<size_t>(SkinnedMeshRenderer::kMaxBones))
      Refuse(what + " has " + Str(s.joints.size()) + " bones, more than the " +
             Str(SkinnedMeshRenderer::kMaxBones) + " supported");
    for (int j : s.joints)
      if (j < 0 || static_cast<size_t>(j) >= _m.nodes.size() || !_inScene[static_cast<size_t>(j)])
        Refuse(what + ": joint node " + Str(j) + " is not a node of the scene");
    if (s.skeleton >= 0 &&
        (static_cast<size_t>(s.skeleton) >= _m.nodes.size() || !_inScene[static_cast<size_t>(s.skeleton)]))
      Refuse(what + ": skeleton node " + Str(s.skeleton) + " is not a node of the scene");
  }

  // ---------------------------------------------------------- animations

  void Animations() {
    // Clip names are made unique across the file, since clips are looked up as MODEL#CLIP. A
    // second "Walk" that is animation 3 becomes "Walk_3".
    std::set<std::string> names;
    for (size_t a = 0; a < _m.animations.size(); ++a) {
      const tinygltf::Animation& ga = _m.animations[a];
      auto clip = std::make_shared<AnimationClip>();
      clip->name = Unique(ga.name.empty() ? "Animation" + Str(a) : ga.name, static_cast<int>(a), names);
      const std::string what = "animation " + Str(a) + " (" + clip->name + ")";
      for (size_t c = 0; c < ga.channels.size(); ++c) {
        const tinygltf::AnimationChannel& ch = ga.channels[c];
        const std::string cw = what + " channel " + Str(c);
        if (ch.target_path == "weights") continue;  // morph targets: no such meshes here
        TransformChannel channel;
        int width;
        if (ch.target_path == "translation") {
          channel = TransformChannel::Position;
          width = 3;
        } else if (ch.target_path == "rotation") {
          channel = TransformChannel::Rotation;
          width = 4;
        } else if (ch.target_path == "scale") {
          channel = TransformChannel::Scale;
          width = 3;
        } else {
          Refuse(cw + ": unknown target path \"" + ch.target_path + "\"");
        }
        if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= _m.nodes.size())
          Refuse(cw + ": target node " + Str(ch.target_node) + " does not exist");
        // Tested before the curve is made: a node outside the scene has an empty path, and the
        // curve would then move the model's root.
        if (!_inScene[static_cast<size_t>(ch.target_node)]) continue;  // animates nothing that is built
        if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= ga.samplers.size())
          Refuse(cw + ": sampler " + Str(ch.sampler) + " does not exist");
        const tinygltf::AnimationSampler& s = ga.samplers[static_cast<size_t>(ch.sampler)];
        TransformCurve curve;
        curve.path = _paths[static_cast<size_t>(ch.target_node)];
        curve.channel = channel;
        curve.keys.width = width;
        if (s.interpolation == "STEP")
          curve.keys.interpolation = CurveInterpolation::Step;
        else if (s.interpolation == "CUBICSPLINE")
          curve.keys.interpolation = CurveInterpolation::CubicSpline;
        else if (s.interpolation.empty() || s.interpolation == "LINEAR")
          curve.keys.interpolation = CurveInterpolation::Linear;
        else
          Refuse(cw + ": unknown interpolation \"" + s.interpolation + "\"");
        View in = CheckedView(_m, s.input, cw + " input", 1, kFloat);
        // Times must rise strictly: 0, 0.5, 0.5 is refused. The first key may lie later than 0.
        // CheckedView guarantees at least one key, so this ends as the time of the last one.
        float last = -1.0f;
        for (size_t k = 0; k < in.count; ++k) {
          float t = in.Float(k, 0);
          if (!Finite(t) || t < 0.0f || (k > 0 && t <= last)) Refuse(cw + ": key times must rise from 0");
          curve.keys.times.push_back(t);
          last = t;
        }
        // Rotations may be stored as normalized integers, as glTF allows; positions and scales
        // must be floats.
        View out = width == 4
                       ? CheckedView(_m, s.output, cw + " output", 4,
                                     {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE,
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_SHORT,
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT})
                       : CheckedView(_m, s.output, cw + " output", 3, kFloat);
        if (width == 4) RequireNormalized(out, cw + " output");
        // A cubic spline stores three values per key, an in-tangent, the value and an out-tangent,
        // so 10 keys need 30 outputs. The other modes store one.
        const size_t groups = curve.keys.interpolation == CurveInterpolation::CubicSpline ? 3 : 1;
        if (out.count != in.count * groups)
          Refuse(cw + ": " + Str(out.count) + " output values for " + Str(in.count) + " keys");
        curve.keys.values.reserve(out.count * static_cast<size_t>(width));
        // Tangents take the same sign changes as values, which is right because mirroring is
        // linear. Rotations are not normalised here, as that would distort their tangents. Scale
        // has no direction along x, so it goes through unchanged.
        for (size_t k = 0; k < out.count; ++k) {
          float v[4];
          for (int i = 0; i < width; ++i) {
            v[i] = out.Float(k, i);
            if (!Finite(v[i])) Refuse(cw + ": value " + Str(k) + " is not a number");
          }
          if (channel == TransformChannel::Position) {
            Vector3 p = Point(v[0], v[1], v[2]);
            curve.keys.values.insert(curve.keys.values.end(), {p.x, p.y, p.z});
          } else if (channel == TransformChannel::Rotation) {
            Quaternion q = Rotation(v[0], v[1], v[2], v[3]);
            curve.keys.values.insert(curve.keys.values.end(), {q.x, q.y, q.z, q.w});
          } else {
            curve.keys.values.insert(curve.keys.values.end(), {v[0], v[1], v[2]});
          }
        }
        // The clip is as long as its latest key over all the channels kept.
        clip->length = std::max(clip->length, last);
        clip->transforms.push_back(std::move(curve));
      }
      _out.clips.push_back(std::move(clip));
    }
  }

  std::string _fileStem;
  const tinygltf::Model& _m;
  std::string _prefix;
  ModelData& _out;
  Json _root;
  std::vector<std::string> _names;
  std::vector<std::string> _paths;
  std::vector<bool> _inScene;
  // Mesh and skin numbers to the path already made for them, with -1 for no skin.
  std::map<std::pair<int, int>, std::string> _meshPaths;
};

// "Models/Rider.glb" gives "Rider". A dot in first place is not taken as an extension, and a path
// that ends in a slash leaves nothing, so it gives "Model".
std::string Stem(const std::string& file) {
  std::string s = file;
  if (size_t slash = s.rfind('/'); slash != std::string::npos) s = s.substr(slash + 1);
  if (size_t dot = s.rfind('.'); dot != std::string::npos && dot > 0) s = s.substr(0, dot);
  std::replace(s.begin(), s.end(), '/', '_');
  return s.empty() ? "Model" : s;
}

std::string WithoutExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // The dot has to come after the last slash, or a folder such as "v1.2/Rider" would be cut to
  // "v1".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path.substr(0, dot);
  return path;
}

// The JSON text of a .gltf file, or of a .glb file's first chunk; empty when there is none (the
// glTF reader then refuses the file itself).
std::string_view JsonText(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != "glTF") return bytes;
  // A .glb file has a 12-byte header, then the first chunk's length at byte 12, its type at 16 and
  // its data from 20. The length is put together byte by byte as little-endian, whatever the
  // machine's own order.
  if (bytes.size() < 20 || bytes.substr(16, 4) != "JSON") return {};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 12;
  const uint64_t length = uint64_t{p[0]} | uint64_t{p[1]} << 8 | uint64_t{p[2]} << 16 | uint64_t{p[3]} << 24;
  if (length > bytes.size() - 20) return {};
  return bytes.substr(20, static_cast<size_t>(length));
}

// The glTF reader keeps counts, offsets and lengths in size_t and indices in int, and casts
// whatever number the file has into them: past 32 bits a number would wrap round (on 32-bit
// ARM a byte offset of 4294967300 reads as 4) and an impossible file would load as another one.
// No number a file within kMaxFileBytes needs comes near 2^31, so larger ones (outside
// "extras", the file's own data) are refused by name.
void RefuseOversizedIntegers(std::string_view bytes) {
  const nlohmann::json doc = nlohmann::json::parse(JsonText(bytes), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return;  // the glTF reader says what is wrong with it
  // An explicit stack, so deeply nested JSON does not use up the call stack. Each entry carries
  // the path to its value, which gives messages such as "accessors[3].byteOffset is ...".
  std::vector<std::pair<const nlohmann::json*, std::string>> pending{{&doc, ""}};
  while (!pending.empty()) {
    // Copies the entry, because pop_back destroys the one on the stack.
    auto [node, path] = pending.back();
    pending.pop_back();
    if (node->is_object()) {
      for (const auto& [key, value] : node->items())
        if (key != "extras") pending.emplace_back(&value, path.empty() ? key : path + "." + key);
    } else if (node->is_array()) {
      for (size_t i = 0; i < node->size(); ++i) pending.emplace_back(&(*node)[i], path + "[" + Str(i) + "]");
    } else if (node->is_number_unsigned() ? node->get<uint64_t>() > uint64_t{INT32_MAX}
                                          : node->is_number_integer() && node->get<int64_t>() < INT32_MIN) {
      // 2147483647 passes and 2147483648 is refused. Numbers written with a fraction or exponent
      // are stored as floating point and are not tested.
      Refuse(path + " is " + node->dump() + ", past the 32-bit range a glTF number may have here");
    }
  }
}

std::shared_ptr<const ModelData> ParseOrThrow(std::string_view bytes, const std::string& file,
                                              const std::string& resourcePath) {
  // The size is tested before anything is parsed, and the integer check comes before tinygltf,
  // which would already have narrowed the numbers. Throws a Refusal on failure, so call it through
  // Parse.
  if (bytes.size() > Model::kMaxFileBytes) Refuse("is larger than " + Str(Model::kMaxFileBytes) + " bytes");
  RefuseOversizedIntegers(bytes);
  tinygltf::TinyGLTF loader;
  FileAccess access{!resourcePath.empty()};
  loader.SetFsCallbacks(
      tinygltf::FsCallbacks{&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
  loader.SetImageLoader(&LoadImage, nullptr);
  tinygltf::Model gm;
  std::string err, warn;
  // External files are looked up beside the model: "Models/Rider.gltf" gives "Models", and a path
  // without a folder gives the empty string.
  std::string baseDir;
  if (!resourcePath.empty())
    if (size_t slash = resourcePath.rfind('/'); slash != std::string::npos)
      baseDir = resourcePath.substr(0, slash);
  bool ok;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned int>(bytes.size());
  // The first four bytes choose the format, not the file's extension.
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "glTF")
    ok = loader.LoadBinaryFromMemory(&gm, &err, &warn, data, size, baseDir);
  else
    ok = loader.LoadASCIIFromString(&gm, &err, &warn, bytes.data(), size, baseDir);
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // tinygltf puts each error on a line of its own; trailing breaks are cut and the others become
    // semicolons, so the refusal stays on one line.
    std::replace(err.begin(), err.end(), '\n', ';');
    Refuse(err.empty() ? "is not a glTF file" : err);
  }
  auto out = std::make_shared<ModelData>();
  out->file = file;
  const std::string prefix = WithoutExtension(resourcePath.empty() ? file : resourcePath);
  Reader reader(gm, prefix, Stem(resourcePath.empty() ? file : resourcePath), *out);
  // Registration below waits until the whole file has been read, so a model the Reader refuses
  // registers nothing.
  Json root = reader.Build();
  // Meshes and materials go by path, so the hierarchy is an ordinary template.
  for (size_t i = 0; i < out->meshes.size(); ++i) Mesh::Register(out->meshPaths[i], out->meshes[i]);
  for (size_t i = 0; i < out->materials.size(); ++i)
    Material::Register(out->materialPaths[i], out->materials[i]);
  for (const ClipPtr& c : out->clips) Resources::RegisterBuiltin(prefix + "#" + c->name);
  TemplateError terr;
  out->prefab = detail::CompileTemplate(root.dump(), file, terr);
  if (!out->prefab) Refuse("its nodes do not make a template: " + terr.path + ": " + terr.message);
  return out;
}

// Keyed by path without extension, and holding only models that loaded, so a failed load is tried
// again next time. std::less<> permits lookups by string_view without building a string.
std::map<std::string, std::shared_ptr<const ModelData>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const ModelData>, std::less<>> cache;
  return cache;
}

}  // namespace

namespace Model {

// The boundary where exceptions end: refusals and library errors both become null plus a message
// that starts with the file's name. error may be null. The cache is neither read nor filled here.
std::shared_ptr<const ModelData> Parse(std::string_view bytes, const std::string& file,
                                       const std::string& resourcePath, std::string* error) {
  try {
    return ParseOrThrow(bytes, file, resourcePath);
  } catch (const Refusal& r) {
    if (error) *error = file + ": " + r.message;
  } catch (const std::exception& e) {
    if (error) *error = file + ": " + e.what();
  }
  return nullptr;
}

namespace {

// The model's clips in the current run's clip library, as "Models/Rider#Idle".
void RegisterClips(const std::string& key, const ModelData& model) {
  for (const ClipPtr& c : model.clips) ClipLibrary::Register(key + "#" + c->name, c);
}

// Load without the log line (templates log their own refusals).
std::shared_ptr<const ModelData> LoadQuiet(std::string_view path, std::string& why) {
  // The extension is cut so that "Models/Rider" and "Models/Rider.glb" share one cache entry. why
  // is filled in before the files are tried, so it means something only when the result is null.
  std::string key(path);
  for (const char* ext : {".glb", ".gltf"})
    if (key.ends_with(ext)) key.resize(key.size() - std::strlen(ext));
  // A cached model returns without registering its clips again, which is why the clip loader in
  // RegisterModelResources does that itself.
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  std::shared_ptr<const ModelData> model;
  if (!Resources::IsSafePath(key)) {
    why = "model path \"" + key + "\" is not a relative path inside the resources folder";
  } else {
    why = Resources::DisplayName(key, ".glb") + ": no such model";
    // .glb is tried before .gltf, and the first file found decides. If it is refused the search
    // stops, so its error is reported and not hidden by the other file.
    for (const char* ext : {".glb", ".gltf"}) {
      const std::string file = key + ext;
      auto bytes = Resources::LoadText(file);
      if (!bytes) continue;
      model = Parse(*bytes, Resources::DisplayName(file, ""), file, &why);
      break;
    }
  }
  if (model) {
    Cache().emplace(key, model);
    RegisterClips(key, *model);
  }
  return model;
}

}  // namespace

std::shared_ptr<const ModelData> Load(std::string_view path, std::string* error) {
  std::string why;
  auto model = LoadQuiet(path, why);
  if (!model) {
    Log::Always(LogLevel::Error, why);
    if (error) *error = why;
  }
  return model;
}

ClipPtr LoadClip(std::string_view path) {
  const size_t hash = path.rfind('#');
  // Both sides of the last '#' must be non-empty: "Models/Rider#Idle" splits into model and clip,
  // while "#Idle" and "Models/Rider#" are refused.
  if (hash == std::string_view::npos || hash == 0 || hash + 1 == path.size()) {
    Log::Always(LogLevel::Error, "clip path \"" + std::string(path) + "\" is not MODEL#CLIP");
    return nullptr;
  }
  auto model = Load(path.substr(0, hash));
  // No log line here, as Load has written one.
  if (!model) return nullptr;
  ClipPtr clip = model->FindClip(path.substr(hash + 1));
  if (!clip)
    Log::Always(LogLevel::Error, model->file + ": no clip \"" + std::string(path.substr(hash + 1)) + "\"");
  return clip;
}

// Drops only the cache's own shares: models still held elsewhere live on, and the next Load of a
// path reads its file again.
void ClearCache() { Cache().clear(); }

void RegisterModelResources() {
  // Clips of a model loaded in an earlier run, or not yet: the library asks.
  ClipLibrary::SetModelLoader([](std::string_view model) {
    std::string key(model), why;
    auto m = LoadQuiet(key, why);
    if (!m) return false;
    // Needed even when LoadQuiet found the model in the cache, since the current clip library may
    // not have its clips yet.
    RegisterClips(key, *m);
    return true;
  });
  for (const char* ext : {".glb", ".gltf"}) {
    Resources::AddTemplateSource(ext,
                                 [](const std::string& path, const std::string& file, const std::string&,
                                    TemplateError& error) -> std::shared_ptr<const Template> {
                                   std::string why;
                                   auto model = LoadQuiet(path, why);
                                   if (!model) {
                                     // The message names the file already.
                                     if (why.starts_with(file + ": ")) why = why.substr(file.size() + 2);
                                     error.file = file;
                                     error.message = why;
                                     return nullptr;
                                   }
                                   // The template compiled during parsing, so every use of a
                                   // cached model shares the same one.
                                   return model->prefab;
                                 });
  }
}

}  // namespace Model
}  // namespace zr
