/*
 * Draws a FramePlan with OpenGL ES 3 and hands the finished picture to the window or to memory.
 * Init must succeed before Render, with the GL context current for every call. Render draws the
 * shadow map, then cameras with a texture target, then those of the screen, then the interface,
 * and resolves the multisampled result into the buffer that BlitToDefault and ReadFrame use.
 * Meshes and textures carry their own upload state, compared by version at each draw so that
 * unchanged data is not sent again. The state's owner token ties it to one renderer's lifetime.
 */
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/log/Log.h"
#include "engine/render/FramePlan.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace zr {

// Upload state hung on meshes and textures. `owner` tells which renderer made
// it: a mesh keeps one per renderer that draws it; a state whose renderer is
// gone is dropped without deleting its GL names, since they died with their
// context. A texture keeps one and makes it anew for another renderer.
struct Mesh::GpuState {
  // Watches Impl::token. The number in the token is not used; only its identity and whether it
  // still lives matter.
  std::weak_ptr<int> owner;
  GLuint vbo = 0, ibo = 0;
  // What this renderer copied; 0 = nothing yet.
  uint64_t vertexVersion = 0, indexVersion = 0;
  // Buffer sizes in elements. Dynamic meshes double them when they outgrow
  // them, so a mesh grown at the tail uploads O(1) per added element.
  size_t vertexCapacity = 0, indexCapacity = 0;
  // Rebuilt by Upload whenever the indices change; DrawMeshItem looks up here what part of ibo a
  // submesh covers.
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index, count per submesh
  // Skinned meshes: bone indices and weights, four floats each per vertex.
  GLuint skinVbo = 0;
  // Compared with the mesh's vertexVersion, but kept apart from the field above because the skin
  // buffer is filled in its own step.
  uint64_t skinVersion = 0;
};

struct Texture2D::GpuState {
  std::weak_ptr<int> owner;
  GLuint tex = 0;
  // The pixel version last uploaded. It and the size start at 0, so a fresh state takes the full
  // upload path.
  uint64_t version = 0;
  int width = 0, height = 0;
  // Render targets: drawn into by a camera, never uploaded from the pixels.
  GLuint fbo = 0, depth = 0;
  // Keeps the size warning in BindTexture to one per state instead of one per draw.
  bool reportedBadPixels = false;
};

namespace {

// Runs as the deleter of the mesh's state pointer. While the owner lives, its GL context has to be
// current here; once it is gone, only the struct is freed.
void DeleteMeshState(Mesh::GpuState* s) {
  if (!s->owner.expired()) {
    glDeleteBuffers(1, &s->vbo);
    glDeleteBuffers(1, &s->ibo);
    if (s->skinVbo) glDeleteBuffers(1, &s->skinVbo);
  }
  delete s;
}

void DeleteTextureState(Texture2D::GpuState* s) {
  if (!s->owner.expired()) {
    glDeleteTextures(1, &s->tex);
    if (s->fbo) glDeleteFramebuffers(1, &s->fbo);
    if (s->depth) glDeleteRenderbuffers(1, &s->depth);
  }
  delete s;
}

// The values index both kUniformNames and Program::loc, so an entry added here needs its name at
// the same position in the table.
enum Uniform {
  uModel,
  uViewProj,
  uLightVP,
  uNormalMat,
  uMainTex,
  uShadowMap,
  uColor,
  uAlphaOnly,
  uLightDir,
  uLightColor,
  uAmbient,
  uUseShadow,
  uSoftShadow,
  uShadowStrength,
  uShadowTexel,
  uArc,
  uInner,
  uThreshold,
  uSoftness,
  uSoft,
  uUvTransform,
  uBones,
  uSkinned,
  kUniformCount
};
// A name left out would still compile: the array would end in a null pointer, which
// glGetUniformLocation would then be handed.
constexpr std::array<const char*, kUniformCount> kUniformNames = {
    "u_model",      "u_viewProj",       "u_lightVP",     "u_normalMat",  "u_mainTex", "u_shadowMap",
    "u_color",      "u_alphaOnly",      "u_lightDir",    "u_lightColor", "u_ambient", "u_useShadow",
    "u_softShadow", "u_shadowStrength", "u_shadowTexel", "u_arc",        "u_inner",   "u_threshold",
    "u_softness",   "u_soft",           "u_uvTransform", "u_bones",      "u_skinned"};

// An id of 0 means either not built yet or failed; `tried` tells the two apart.
struct Program {
  GLuint id = 0;
  bool tried = false;  // built (or failed to) already
  std::array<GLint, kUniformCount> loc{};
};

constexpr int kKindCount = 8;  // every ShaderKind plus the depth-only program
// ProgramFor indexes by the ShaderKind value itself, so those values have to stay below 7. Adding
// a kind means moving both constants and extending KindDefine, whose default branch is the depth
// program.
constexpr int kDepthProgram = 7;

const char* KindDefine(int kind) {
  switch (kind) {
    case static_cast<int>(ShaderKind::Lit):
      return "KIND_LIT";
    case static_cast<int>(ShaderKind::Unlit):
      return "KIND_UNLIT";
    case static_cast<int>(ShaderKind::ParticlesAdditive):
      return "KIND_PARTICLES_ADD";
    case static_cast<int>(ShaderKind::ParticlesAlpha):
      return "KIND_PARTICLES_ALPHA";
    case static_cast<int>(ShaderKind::UI):
      return "KIND_UI";
    case static_cast<int>(ShaderKind::RadialRing):
      return "KIND_RING";
    case static_cast<int>(ShaderKind::TransitionCover):
      return "KIND_COVER";
    default:
      return "KIND_DEPTH";
  }
}

// Returns 0 on failure with the shader object already deleted, so the caller has only its other
// objects to release. `error` may be null; a log longer than the buffer is cut short.
GLuint Compile(GLenum type, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Normal matrix: inverse transpose of the upper 3x3 (non-uniform scales keep normals right).
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  // For a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0). The surface direction (1,
  // -1, 0) becomes (2, -1, 0), and the two are still perpendicular, which scaling the normal
  // directly would not give. The output is column by column, as glUniformMatrix3fv expects.
  Matrix4x4 inv = m.inverse().transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv(r, c);
}

}  // namespace

// Holds all GL objects of one renderer along with the state of the pass being drawn. UseProgram
// reads viewProj, lighting and shadowReady from here, so Render, ShadowPass, DrawPass and DrawUi
// have to set them before any draw that uses them.
struct GlRenderer::Impl {
  // Shared by nobody else for long: mesh and texture states hold weak references, so dropping this
  // one pointer marks them all as orphaned.
  std::shared_ptr<int> token = std::make_shared<int>(0);
  std::array<Program, kKindCount> programs{};
  GLuint meshVao = 0, dynVao = 0, uiVao = 0;
  GLuint dynVbo = 0, dynIbo = 0, uiVbo = 0, uiIbo = 0;
  // The frame is drawn multisampled, then resolved into a plain buffer that
  // is read back and shown.
  GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
  GLuint resolveFbo = 0, resolveColor = 0;
  int frameW = 0, frameH = 0;
  RenderQuality quality;  // as asked; samples are capped by the GL when the frame is made
  int samples = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  GLuint whiteTex = 0;
  bool haveFrame = false;
  // What the current pass draws with, set once per pass.
  Matrix4x4 viewProj;
  // Borrowed from the plan given to Render, so it is good only while that plan exists.
  const FrameLighting* lighting = nullptr;
  bool shadowReady = false;

  // Needs the context current. GL ignores the name 0 in its delete calls, so buffers and arrays go
  // unchecked even if Build stopped early.
  ~Impl() {
    token.reset();  // states hung on meshes and textures stop deleting
    for (auto& p : programs)
      if (p.id) glDeleteProgram(p.id);
    GLuint bufs[] = {dynVbo, dynIbo, uiVbo, uiIbo};
    glDeleteBuffers(4, bufs);
    GLuint vaos[] = {meshVao, dynVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
    if (frameColor) glDeleteRenderbuffers(1, &frameColor);
    if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    if (whiteTex) glDeleteTextures(1, &whiteTex);
  }

  // Compiles and links one program on first use; a failure is said once and
  // leaves the program empty (its draws show nothing).
  const Program& ProgramFor(int k) {
    Program& program = programs[static_cast<size_t>(k)];
    if (program.tried) return program;
    // Set before building, so a program that fails is not compiled again on every draw.
    program.tried = true;
    std::string error;
    // In any build: what it stops drawing is plain to see, the reason is not.
    if (!BuildProgram(k, program, &error)) Log::Always(LogLevel::Error, "Rendering: " + error);
    return program;
  }

  static bool BuildProgram(int k, Program& program, std::string* error) {
    // Every kind compiles the same two sources, and the define picks its branch. The version
    // directive has to be the first line GLSL sees, which is why the header goes in front.
    std::string header = std::string("#version 300 es\n#define ") + KindDefine(k) + "\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + gl::kVertexShader, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + gl::kFragmentShader, error);
    if (!fs) {
      glDeleteShader(vs);
      return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting only marks shaders that are still attached; GL keeps them until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(p, sizeof log, nullptr, log);
      if (error) *error = std::string("program link failed (") + KindDefine(k) + "): " + log;
      glDeleteProgram(p);
      return false;
    }
    program.id = p;
    // A uniform this kind does not use gets location -1, which the glUniform calls silently
    // ignore. That lets UseProgram set the same uniforms for every kind without asking.
    for (int u = 0; u < kUniformCount; ++u) program.loc[u] = glGetUniformLocation(p, kUniformNames[u]);
    // Sampler units are stored in the program, so setting them once is enough: the main texture on
    // 0, the shadow map on 1. glUniform1i acts on the program in use, hence the call before it.
    glUseProgram(p);
    glUniform1i(program.loc[uMainTex], 0);
    glUniform1i(program.loc[uShadowMap], 1);
    return true;
  }

  // Creates everything that does not depend on the frame size; EnsureFrame makes the rest. On
  // failure the objects made so far stay in the members for the destructor.
  bool Build(std::string* error) {
    glGenVertexArrays(1, &meshVao);
    glGenVertexArrays(1, &dynVao);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &dynVbo);
    glGenBuffers(1, &dynIbo);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);

    // A vertex array remembers the index buffer and, for each attribute, the vertex buffer bound
    // when its pointer was set. The buffers therefore have to be bound first, and later uploads
    // refill the same names without touching the layout.
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    DrawVertexLayout();
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    // Two floats only; GL fills in z = 0 and w = 1.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glDisableVertexAttribArray(1);
    // Interface vertices have no normal, so every vertex gets this constant one. The value belongs
    // to the context and not to the vertex array; it applies wherever attribute 1 is disabled.
    glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    // Shadow map: a depth texture read with hardware comparison.
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (maxTexture > 0 && quality.shadowMapSize > maxTexture) {
      Log::Warning("Rendering: shadow map of " + std::to_string(quality.shadowMapSize) +
                   " pixels is more than the " + std::to_string(maxTexture) + " the GL offers; using " +
                   std::to_string(maxTexture));
      // Written back, because ShadowPass takes its viewport and UseProgram its texel size from the
      // same field.
      quality.shadowMapSize = maxTexture;
    }
    const GLsizei shadowSize = quality.shadowMapSize;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now yields the outcome of comparing a reference depth with the stored one. With
    // linear filtering, GL may blend several such outcomes, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      if (error) *error = "shadow framebuffer incomplete";
      return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps. Without them the texture would be incomplete
    // and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
  }

  // Describes DrawVertex to the bound vertex array, taking data from whatever GL_ARRAY_BUFFER is
  // bound at the moment. Build calls it once for the dynamic buffer, DrawMeshItem again for each
  // mesh, as meshes share one array.
  static void DrawVertexLayout() {
    const GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, color)));
  }

  void EnsureFrame(int w, int h) {
    // Objects are generated once; a new size only gives the same names new storage.
    if (frameFbo && w == frameW && h == frameH) return;
    if (!frameFbo) {
      glGenFramebuffers(1, &frameFbo);
      glGenRenderbuffers(1, &frameColor);
      glGenRenderbuffers(1, &frameDepth);
      glGenFramebuffers(1, &resolveFbo);
      glGenRenderbuffers(1, &resolveColor);
      GLint maxSamples = 0;
      glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
      // Asking for 8 samples where the GL offers 4 gives 4, and a negative request gives 0, which
      // is plain single sampling.
      samples = std::clamp(quality.msaaSamples, 0, std::max(0, static_cast<int>(maxSamples)));
    }
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    // Same size and format as the multisampled colour buffer, since GL ES resolves only between
    // matching ones. Any scaling happens afterwards, from this buffer.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    frameW = w;
    frameH = h;
  }

  // ---------------------------------------------------------- uploads

  Mesh::GpuState* StateFor(Mesh& mesh) {
    // Finds this renderer's state and clears out those of dead renderers along the way. The index
    // stays put after an erase, because the next element has moved into its place.
    auto& states = mesh.gpuStates();
    Mesh::GpuState* s = nullptr;
    for (size_t i = 0; i < states.size();) {
      if (states[i]->owner.expired()) {
        states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (states[i]->owner.lock() == token) s = states[i].get();
      ++i;
    }
    if (s) return s;
    Mesh::GpuStatePtr fresh(new Mesh::GpuState, DeleteMeshState);
    fresh->owner = token;
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    states.push_back(std::move(fresh));
    return states.back().get();
  }

  // Makes room for `count` elements. True when the buffer was (re)allocated,
  // which leaves it empty: the caller then uploads everything. Static meshes
  // get exactly their size, dynamic ones double.
  static bool Reserve(GLenum target, size_t& capacity, size_t count, size_t elementBytes, bool dynamic) {
    // A dynamic buffer of 100 asked for 120 grows to 200, and asked for 250 grows to 250; a
    // shrinking one keeps its storage. A static buffer is reallocated for any change of count. The
    // buffer must already be bound to `target`.
    const bool fits = dynamic ? count <= capacity : count == capacity;
    if (fits && capacity > 0) return false;
    size_t want = count;
    if (dynamic) want = std::max(count, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(want * elementBytes), nullptr,
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    capacity = want;
    return true;
  }

  // Copies what changed since this renderer's last upload: from the first
  // changed vertex (index) to the end, the whole mesh when the buffer grew or
  // the mesh's change log no longer reaches back.
  Mesh::GpuState* Upload(Mesh& mesh) {
    Mesh::GpuState* s = StateFor(mesh);
    const bool dynamic = mesh.isDynamic();
    if (s->vertexVersion != mesh.vertexVersion()) {
      const size_t n = mesh.vertices().size();
      // If only vertices from 990 on changed in a mesh of 1000, ten are copied. The min covers a
      // mesh that has shrunk below the first change, where nothing is left to send.
      size_t first = s->vertexVersion == 0 ? 0 : std::min(n, mesh.FirstVertexChangedSince(s->vertexVersion));
      glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
      // New storage has no contents, so the partial range has to widen to the whole mesh.
      if (Reserve(GL_ARRAY_BUFFER, s->vertexCapacity, n, sizeof(DrawVertex), dynamic)) first = 0;
      if (n > first) {
        std::vector<DrawVertex> staging(n - first);
        const auto& pos = mesh.vertices();
        const auto& nv = mesh.normals();
        const auto& uv = mesh.rawUV();  // the uv transform is applied in the vertex shader
        const auto& col = mesh.colors();
        for (size_t i = first; i < n; ++i) {
          DrawVertex& d = staging[i - first];
          d.position = pos[i];
          // Normals, uvs and colours may be shorter than the positions; the missing ones become
          // up, zero and white.
          d.normal = i < nv.size() ? nv[i] : Vector3::up;
          d.uv = i < uv.size() ? uv[i] : Vector2::zero;
          d.color = i < col.size() ? col[i] : Color32(255, 255, 255, 255);
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(DrawVertex)),
                        static_cast<GLsizeiptr>(staging.size() * sizeof(DrawVertex)), staging.data());
      }
      s->vertexVersion = mesh.vertexVersion();
    }
    if (s->indexVersion != mesh.indexVersion()) {
      const size_t total = mesh.indexCount();
      size_t first = s->indexVersion == 0 ? 0 : std::min(total, mesh.FirstIndexChangedSince(s->indexVersion));
      // The element buffer binding belongs to the bound vertex array: bound
      // under the ribbons' array it would replace their indices.
      glBindVertexArray(meshVao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
      if (Reserve(GL_ELEMENT_ARRAY_BUFFER, s->indexCapacity, total, sizeof(uint32_t), dynamic)) first = 0;
      std::vector<uint32_t> staging;
      staging.reserve(total - first);
      // The ranges are rebuilt in full even for a partial upload, as an earlier submesh changing
      // its length shifts the start of those after it.
      s->ranges.clear();
      size_t at = 0;
      for (int i = 0; i < mesh.subMeshCount(); ++i) {
        const auto& t = mesh.GetTriangles(i);
        s->ranges.emplace_back(static_cast<uint32_t>(at), static_cast<uint32_t>(t.size()));
        // `at` is where the submesh starts in the joined buffer. With submeshes of 6 and 9 indices
        // and first = 8, the first is skipped whole, and the second starts at 6 and is copied from
        // its own index 2, giving the 7 indices 8 to 14.
        const size_t from = first > at ? first - at : 0;
        if (from < t.size()) staging.insert(staging.end(), t.begin() + static_cast<std::ptrdiff_t>(from), t.end());
        at += t.size();
      }
      if (!staging.empty())
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(uint32_t)),
                        static_cast<GLsizeiptr>(staging.size() * sizeof(uint32_t)), staging.data());
      s->indexVersion = mesh.indexVersion();
    }
    // Weights share the vertex version, so a vertex change resends them all. Each vertex takes
    // eight floats, four bone indices and then four weights: vertex 2 has its bones at 16 to 19
    // and its weights at 20 to 23.
    if (mesh.isSkinned() && s->skinVersion != mesh.vertexVersion()) {
      const auto& bw = mesh.boneWeights();
      std::vector<float> staging(bw.size() * 8);
      for (size_t i = 0; i < bw.size(); ++i)
        for (int k = 0; k < 4; ++k) {
          staging[i * 8 + k] = static_cast<float>(bw[i].bones[k]);
          staging[i * 8 + 4 + k] = bw[i].weights[k];
        }
      if (!s->skinVbo) glGenBuffers(1, &s->skinVbo);
      glBindBuffer(GL_ARRAY_BUFFER, s->skinVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(float)), staging.data(),
                   GL_STATIC_DRAW);
      s->skinVersion = mesh.vertexVersion();
    }
    return s;
  }

  Texture2D::GpuState* TextureState(Texture2D& t) {
    // A state whose owner is another renderer, or none any more, fails the comparison and is
    // replaced. The fresh one has version and size 0, so the pixels are sent again.
    Texture2D::GpuState* s = t.gpu();
    if (!s || s->owner.lock() != token) {
      auto fresh = std::unique_ptr<Texture2D::GpuState, void (*)(Texture2D::GpuState*)>(
          new Texture2D::GpuState, DeleteTextureState);
      fresh->owner = token;
      glGenTextures(1, &fresh->tex);
      t.SetGpu(std::move(fresh));
      s = t.gpu();
    }
    return s;
  }

  // Acts on the texture currently bound. Both minifying filters are ones without mipmaps, since
  // only level 0 is ever filled.
  void ApplySampling(const Texture2D& t) {
    GLint filter = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }

  // Binds the texture on unit 0 (white for none or an empty one).
  void BindTexture(Texture2D* t) {
    glActiveTexture(GL_TEXTURE0);
    if (!t || t->width() == 0 || t->height() == 0) {
      glBindTexture(GL_TEXTURE_2D, whiteTex);
      return;
    }
    Texture2D::GpuState* s = TextureState(*t);
    // Four bytes a pixel: a 16x16 texture must hold exactly 1024. Render targets are exempt, as
    // their contents live only in GL.
    if (!s->fbo && t->pixels().size() != static_cast<size_t>(t->width()) * t->height() * 4) {
      // Pixels resized through MutablePixels: uploading would read past them.
      if (!s->reportedBadPixels)
        Log::Warning("Texture '" + t->name() + "': " + std::to_string(t->pixels().size()) + " bytes for " +
                     std::to_string(t->width()) + "x" + std::to_string(t->height()) + " pixels; drawn white");
      s->reportedBadPixels = true;
      glBindTexture(GL_TEXTURE_2D, whiteTex);
      return;
    }
    glBindTexture(GL_TEXTURE_2D, s->tex);
    if (s->fbo) return;  // a render target holds what its camera drew
    if (s->version != t->version()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // The same size reuses the storage. The recorded size starts at 0 and empty textures have
      // returned above, so a first upload takes the allocating call.
      if (s->width != t->width() || s->height != t->height())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
      else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        t->pixels().data());
      ApplySampling(*t);
      s->width = t->width();
      s->height = t->height();
      s->version = t->version();
    }
  }

  // A framebuffer drawing into the texture (made on first use, resized with it).
  GLuint RenderTarget(Texture2D& t) {
    // Once fbo is set, BindTexture stops uploading pixels for this texture. On a resize the
    // framebuffer and depth buffer keep their names and get new storage.
    Texture2D::GpuState* s = TextureState(t);
    if (s->fbo && s->width == t.width() && s->height == t.height()) return s->fbo;
    glBindTexture(GL_TEXTURE_2D, s->tex);
    // Null pixels allocate without filling; the contents are undefined until a camera clears or
    // draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(t);
    if (!s->fbo) {
      glGenFramebuffers(1, &s->fbo);
      glGenRenderbuffers(1, &s->depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, s->depth);
    // The depth buffer has to match the texture's size, so it is resized along with it.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width(), t.height());
    glBindFramebuffer(GL_FRAMEBUFFER, s->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s->tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s->depth);
    s->width = t.width();
    s->height = t.height();
    s->version = t.version();
    return s->fbo;
  }

  // ---------------------------------------------------------- drawing

  static void SetBlend(BlendMode mode) {
    switch (mode) {
      case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up properly: a source of 0.5 over an
        // opaque 1.0 gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Colours are summed without being scaled by source alpha, and the target's alpha is left
        // as it was.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
  }

  const Program& UseProgram(const ShaderInfo& shader, const Material* m, const Matrix4x4& model,
                            bool receiveShadows, bool alphaOnly,
                            const std::shared_ptr<Texture2D>& batchTexture) {
    // Selects the program and sets every uniform it may read. Uniform values stay in a program
    // between draws, so one left unset here would carry over from the previous item. DrawMeshItem
    // then overrides the uv transform and the skinning.
    const Program& p = ProgramFor(static_cast<int>(shader.kind));
    glUseProgram(p.id);
    glUniformMatrix4fv(p.loc[uModel], 1, GL_FALSE, model.m);
    glUniformMatrix4fv(p.loc[uViewProj], 1, GL_FALSE, viewProj.m);
    float nm[9];
    NormalMatrix(model, nm);
    glUniformMatrix3fv(p.loc[uNormalMat], 1, GL_FALSE, nm);
    Color c = m ? m->color() : Color::white;
    glUniform4f(p.loc[uColor], c.r, c.g, c.b, c.a);
    glUniform4f(p.loc[uUvTransform], 1.0f, 1.0f, 0.0f, 0.0f);  // meshes set their own when drawn
    glUniform1f(p.loc[uSkinned], 0.0f);
    glUniform1f(p.loc[uAlphaOnly], alphaOnly ? 1.0f : 0.0f);
    std::shared_ptr<Texture2D> tex = m ? m->mainTexture() : nullptr;
    // An interface batch's own texture wins over the material's.
    if (batchTexture) tex = batchTexture;
    BindTexture(tex.get());
    if (m) {
      glUniform1f(p.loc[uArc], m->GetFloat("_Arc2", 0.0f));
      glUniform1f(p.loc[uInner], m->GetFloat("_InnerRadius", 0.7f));
      glUniform1f(p.loc[uThreshold], m->GetFloat("_Threshold", 1.0f));
      glUniform1f(p.loc[uSoftness], m->GetFloat("_Softness", 0.05f));
      glUniform1f(p.loc[uSoft], m->GetFloat("_Soft", 1.0f));
    } else {
      glUniform1f(p.loc[uArc], 0.0f);
      glUniform1f(p.loc[uInner], 0.7f);
      glUniform1f(p.loc[uThreshold], 1.0f);
      glUniform1f(p.loc[uSoftness], 0.05f);
      glUniform1f(p.loc[uSoft], 1.0f);
    }
    if (shader.kind == ShaderKind::Lit && lighting) {
      const FrameLighting& l = *lighting;
      // The plan stores the way the light travels; the uniform takes the opposite, from surface to
      // light.
      Vector3 toLight = -l.direction;
      glUniform3f(p.loc[uLightDir], toLight.x, toLight.y, toLight.z);
      glUniform3f(p.loc[uLightColor], l.color.r, l.color.g, l.color.b);
      glUniform3f(p.loc[uAmbient], l.ambient.r, l.ambient.g, l.ambient.b);
      // shadowReady is true only if this frame's map was really drawn, so a stale map from an
      // earlier frame is not sampled.
      bool useShadow = shadowReady && receiveShadows;
      glUniform1f(p.loc[uUseShadow], useShadow ? 1.0f : 0.0f);
      glUniform1f(p.loc[uSoftShadow], l.softShadows ? 1.0f : 0.0f);
      glUniform1f(p.loc[uShadowStrength], l.shadowStrength);
      // The width of one shadow map pixel in texture coordinates, for instance 1/2048 for a map of
      // 2048.
      glUniform1f(p.loc[uShadowTexel], 1.0f / static_cast<float>(quality.shadowMapSize));
      glUniformMatrix4fv(p.loc[uLightVP], 1, GL_FALSE, l.shadowViewProjection.m);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadowTex);
      // Back to unit 0 for code that binds a texture without choosing a unit, such as
      // RenderTarget.
      glActiveTexture(GL_TEXTURE0);
    }
    return p;
  }

  // Draws one submesh with program `p`, which must be in use with its matrices already set. Both
  // the colour passes and ShadowPass come through here, so skinned meshes cast the shadow of their
  // current pose.
  void DrawMeshItem(const DrawItem& item, const Program& p) {
    Mesh::GpuState* s = Upload(*item.mesh);
    if (static_cast<size_t>(item.submesh) >= s->ranges.size()) return;
    auto [first, count] = s->ranges[static_cast<size_t>(item.submesh)];
    if (count == 0) return;
    const Vector2 div = item.mesh->uvDivisor(), off = item.mesh->uvOffset();
    glUniform4f(p.loc[uUvTransform], div.x, div.y, off.x, off.y);
    glBindVertexArray(meshVao);
    // Needs matrices from the plan as well as weights on the GPU; if either is absent the mesh is
    // drawn with its model matrix alone.
    const bool skinned = item.skin && item.skinCount > 0 && s->skinVbo && item.mesh->isSkinned();
    if (skinned) {
      // Three rows of each affine matrix, as the vertex shader reads them.
      float rows[12 * 64];
      // Keeps the copy inside the array, which has room for 64 bones of 12 floats. The fourth row
      // of an affine matrix is 0, 0, 0, 1 and is left out. Bone 2, row 1, column 3 lands at (2 * 3
      // + 1) * 4 + 3 = 31.
      const int n = std::min(item.skinCount, 64);
      for (int b = 0; b < n; ++b)
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 4; ++c) rows[(b * 3 + r) * 4 + c] = item.skin[b](r, c);
      glUniform4fv(p.loc[uBones], n * 3, rows);
      glUniform1f(p.loc[uSkinned], 1.0f);
      // Attributes 4 and 5 take their pointers from the buffer bound now, so the skin buffer must
      // be bound here and the mesh's main buffer only afterwards.
      glBindBuffer(GL_ARRAY_BUFFER, s->skinVbo);
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
      glEnableVertexAttribArray(5);
      glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                            reinterpret_cast<void*>(4 * sizeof(float)));
    } else {
      glUniform1f(p.loc[uSkinned], 0.0f);
      // The vertex array is shared by all meshes. Left enabled, these attributes would still read
      // the last skinned mesh's buffer, which may be too short or already deleted.
      glDisableVertexAttribArray(4);
      glDisableVertexAttribArray(5);
    }
    glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
    DrawVertexLayout();
    // The last argument is a byte offset into the bound index buffer: a range starting at index 6
    // begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
  }

  void DrawItems(const std::vector<DrawItem>& items, bool transparentPhase, bool effects) {
    for (const DrawItem& item : items) {
      const ShaderInfo& shader = *item.shader;
      BlendMode blend = shader.blend;
      // A transparent queue on an opaque shader still blends.
      if (transparentPhase && blend == BlendMode::Opaque) blend = BlendMode::Alpha;
      SetBlend(blend);
      // Blended surfaces are still tested against depth but do not write it, so one does not cut
      // out another drawn later behind it.
      glDepthMask(transparentPhase ? GL_FALSE : GL_TRUE);
      // Ribbons and billboards are flat and may show either side to the camera.
      if (effects)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      const Program& p = UseProgram(shader, item.material, item.model, item.receiveShadows, false, nullptr);
      if (item.mesh) {
        DrawMeshItem(item, p);
      } else {
        // Without a mesh the item is a range of the pass's dynamic buffers, which DrawPass has
        // uploaded before calling this.
        glUniform1f(p.loc[uSkinned], 0.0f);
        glBindVertexArray(dynVao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
      }
    }
  }

  void ShadowPass(const FrameLighting& l) {
    // Dropped first, so each early return leaves the frame drawn without shadows.
    shadowReady = false;
    if (!l.shadows || l.shadowCasters.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, quality.shadowMapSize, quality.shadowMapSize);
    // glClear obeys both the scissor rectangle and the depth mask; left over from earlier drawing,
    // either could keep old depths in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces, pushed back a little: thin and open meshes still cast.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first number scales with the slope of the surface, the second is a constant step.
    // Together they keep a lit surface from shadowing itself through rounding in the map.
    glPolygonOffset(1.5f, 3.0f);
    const Program& p = ProgramFor(kDepthProgram);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.loc[uViewProj], 1, GL_FALSE, l.shadowViewProjection.m);
    for (const DrawItem& item : l.shadowCasters) {
      glUniformMatrix4fv(p.loc[uModel], 1, GL_FALSE, item.model.m);
      DrawMeshItem(item, p);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowReady = true;
  }

  void DrawPass(const CameraPass& pass) {
    GLuint fbo = frameFbo;
    // Called before the bind below, because it may rebuild the texture's storage and leaves
    // bindings of its own behind.
    if (pass.target) fbo = RenderTarget(*pass.target);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLint x = static_cast<GLint>(pass.viewport.x), y = static_cast<GLint>(pass.viewport.y);
    // Width and height are rounded to the nearest pixel, so 639.6 becomes 640, while x and y are
    // cut to whole numbers.
    GLsizei w = static_cast<GLsizei>(pass.viewport.width + 0.5f),
            h = static_cast<GLsizei>(pass.viewport.height + 0.5f);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport; only the scissor keeps one camera's clear out of another's
    // area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    if (pass.clearColor) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    // A write mask left off by earlier drawing would make the clear skip that buffer.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear) glClear(clear);

    viewProj = pass.projection * pass.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on screen in the engine's convention.
    glFrontFace(GL_CW);

    // One upload serves all particle items of the pass, each of which draws its own index range.
    // glBufferData gives the buffer new contents for every pass, so draws already issued keep the
    // data they were issued with.
    if (!pass.dynamic.indices.empty()) {
      glBindVertexArray(dynVao);
      glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
      glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(pass.dynamic.vertices.size() * sizeof(DrawVertex)),
                   pass.dynamic.vertices.data(), GL_STREAM_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(pass.dynamic.indices.size() * sizeof(uint32_t)),
                   pass.dynamic.indices.data(), GL_STREAM_DRAW);
    }
    // Opaque first, so that its depths are in place when the blended lists are tested against
    // them.
    DrawItems(pass.opaque, false, false);
    DrawItems(pass.transparent, true, false);
    DrawItems(pass.effects, true, true);
    // The blended lists leave depth writes off; they are restored for whatever is drawn next.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
  }

  // Draws the interface over the finished cameras, in batch order with no depth test, so later
  // batches cover earlier ones.
  void DrawUi(const UiDrawList& ui, int width, int height) {
    if (ui.batches.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Screen pixels, origin lower left.
    viewProj =
        Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glBindVertexArray(uiVao);
    for (const UiDrawBatch& b : ui.batches) {
      if (b.vertices.empty() || b.indices.empty()) continue;
      // A clip without area counts as no clip at all: the batch may then draw anywhere on the
      // screen.
      if (b.clip.width > 0.0f && b.clip.height > 0.0f) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                  static_cast<GLsizei>(b.clip.width + 0.5f), static_cast<GLsizei>(b.clip.height + 0.5f));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      // Interface batches never index past their vertices.
      const uint32_t n = static_cast<uint32_t>(b.vertices.size());
      // An index at or past the vertex count would have the GPU read outside the buffer, so the
      // whole batch is left out.
      if (std::any_of(b.indices.begin(), b.indices.end(), [n](uint32_t i) { return i >= n; })) continue;
      const ShaderInfo& shader = b.material ? b.material->shader() : Shader::Get(ShaderKind::UI);
      // Whatever is not additive blends by alpha here, opaque shaders included.
      SetBlend(shader.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha);
      UseProgram(shader, b.material.get(), Matrix4x4::identity, false, b.alphaOnlyTexture, b.texture);
      glBindVertexArray(uiVao);
      glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(UiVertex)),
                   b.vertices.data(), GL_STREAM_DRAW);
      // The index binding is stored in the bound vertex array, so uiVao has to be bound by now.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)),
                   b.indices.data(), GL_STREAM_DRAW);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  }
};

GlRenderer::GlRenderer(const RenderQuality& quality) : _impl(std::make_unique<Impl>()) {
  // Stored before Init, since Build sizes the shadow map from it.
  _impl->quality = quality.Clamped();
}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string* error) { return _impl->Build(error); }

// Sends a mesh ahead of its first draw; that draw then finds the versions equal and copies
// nothing.
void GlRenderer::UploadMesh(Mesh& mesh) { _impl->Upload(mesh); }

std::string GlRenderer::version() const {
  // glGetString returns null on failure, for example without a current context, and a std::string
  // may not be built from null.
  const GLubyte* v = glGetString(GL_VERSION);
  const GLubyte* r = glGetString(GL_RENDERER);
  return std::string(v ? reinterpret_cast<const char*>(v) : "?") + " / " +
         (r ? reinterpret_cast<const char*>(r) : "?");
}

void GlRenderer::Render(const FramePlan& plan) {
  Impl& g = *_impl;
  // A screen of size 0 would give buffers without storage, which cannot be drawn into.
  const int w = std::max(1, plan.width), h = std::max(1, plan.height);
  g.EnsureFrame(w, h);
  g.lighting = &plan.lighting;
  // Before any camera, because lit surfaces sample the finished map.
  g.ShadowPass(plan.lighting);
  glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
  // The screen starts black; cameras clear their own viewports.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Cameras drawing into textures first, so the screen's cameras can show them.
  for (const CameraPass& pass : plan.passes)
    if (pass.target) g.DrawPass(pass);
  for (const CameraPass& pass : plan.passes)
    if (!pass.target) g.DrawPass(pass);
  g.DrawUi(plan.ui, w, h);
  // Unbound so that index buffers bound by other code afterwards do not end up in one of these
  // arrays.
  glBindVertexArray(0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolveFbo);
  // Resolving samples needs equal rectangles on both sides, so no scaling is done here.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  g.haveFrame = true;
}

void GlRenderer::BlitToDefault(int width, int height) {
  Impl& g = *_impl;
  if (!g.haveFrame) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Stretches the frame to the given size; equal sizes copy pixel for pixel, others are smoothed.
  glBlitFramebuffer(0, 0, g.frameW, g.frameH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    (g.frameW == width && g.frameH == height) ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadFrame(FrameImage& out) {
  Impl& g = *_impl;
  // Emptied first, so a caller who gets false is not left with an old picture.
  out = FrameImage{};
  if (!g.haveFrame) return false;
  // Reads the resolved buffer because glReadPixels cannot read a multisampled one.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.resolveFbo);
  std::vector<uint8_t> raw(static_cast<size_t>(g.frameW) * g.frameH * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, g.frameW, g.frameH, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  out.width = g.frameW;
  out.height = g.frameH;
  out.rgba.resize(raw.size());
  // At a height of 1080, output row 0 comes from raw row 1079 and output row 1079 from raw row 0.
  const size_t row = static_cast<size_t>(g.frameW) * 4;
  // GL reads bottom-up; images are stored top-down.
  for (int y = 0; y < g.frameH; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(g.frameH - 1 - y) * row],
                row);
  // The frame is opaque whatever blending left in alpha.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace zr
