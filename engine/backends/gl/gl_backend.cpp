/*
 * Draws a DrawList with GL: camera passes of instanced meshes, sky and particles, and the UI
 * between and over them. Init builds the programs and the shared buffers and must succeed, with
 * the GL context current, before Draw. Draw first uploads the frame's instances, particles and UI
 * in one go, then the batches refer to ranges of those buffers. Meshes and textures are uploaded
 * when a batch first needs them or their version has changed; their GL names live in the handle of
 * the mesh or texture and count only for the context number stored there.
 */
#include "engine/backends/gl/gl_backend.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/backends/gl/gl_api.h"
#include "engine/backends/gl/gl_shaders.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_handles.h"

namespace engine {

namespace {

// One interleaved mesh vertex as it lies in the buffer: position at byte 0, normal at 12, colour
// at 24, uv at 28, 36 bytes in all. bindMesh describes this layout to GL as attributes 0 to 3, so
// a change here needs one there.
struct GpuVertex {
  float p[3];
  float n[3];
  uint8_t c[4];
  float uv[2];
};

// Turns on a vertex attribute read from the bound buffer; bytes are colours (0..1).
void attrib(GLuint index, GLint count, GLenum type, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  // The pointer is recorded in the bound vertex array together with the buffer bound to
  // GL_ARRAY_BUFFER, so both must be bound before the call. Byte data is normalised: 255 reaches
  // the shader as 1.0.
  glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                        static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5,
// cut to 255. Without the clamp a colour above 1 would not fit the byte.
uint8_t byteOf(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// The lit program's uniforms, one set per variant.
struct LitProgram {
  GLuint id = 0;
  // GL ignores a uniform set at location -1, so a uniform that a variant does not have can be set
  // like the others.
  GLint viewProj = -1, camPos = -1, sunDir = -1, sunColor = -1, ambient = -1, fog = -1, unlit = -1,
        tex = -1, lightCount = -1, lightPos = -1, lightColor = -1, lightDir = -1, fogColor = -1;
  // Needs a linked program in id. Locations may differ between the two variants, so each keeps its
  // own set.
  void locate() {
    auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
    viewProj = u("uViewProj"), camPos = u("uCamPos"), sunDir = u("uSunDir");
    sunColor = u("uSunColor"), ambient = u("uAmbient"), fog = u("uFog"), unlit = u("uUnlit");
    tex = u("uTex"), lightCount = u("uLightCount"), lightPos = u("uLightPos");
    lightColor = u("uLightColor"), lightDir = u("uLightDir"), fogColor = u("uFogColor");
  }
};

// The GL objects and cached uniform locations of one context. They are created in Init and deleted
// in the destructor.
struct GlBackend::State {
  // The number from GpuGarbage::BeginContext; 0 until the programs are built, which the destructor
  // reads as nothing to clean up.
  unsigned context = 0;
  LitProgram lit, litTextured;
  GLuint sky = 0, particle = 0, ui = 0, uiFlat = 0;
  GLint skyRight = -1, skyUp = -1, skyFwd = -1, skyTop = -1, skyHorizon = -1, skyGround = -1;
  GLint partViewProj = -1, partTex = -1;
  GLint uiScreen = -1, uiTex = -1, uiFlatScreen = -1;
  // Has no attributes. The sky is drawn without vertex data, but core GL still wants a vertex
  // array bound.
  GLuint emptyVao = 0;
  GLuint instanceVbo = 0;
  GLuint particleVao = 0, particleVbo = 0, quadIbo = 0;
  // How many quads quadIbo has indices for; it only grows.
  size_t quadIboQuads = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  // Kept between calls so that repeated mesh uploads reuse its memory.
  std::vector<GpuVertex> scratch;

  GpuGarbage dead;

  // Deletes the GL objects that GpuGarbage has gathered. GL names can only be deleted with their
  // context current, so this runs at the start of Draw and in the destructor.
  void collectGarbage() {
    GpuGarbage::Take(dead);
    if (!dead.textures.empty())
      glDeleteTextures(static_cast<GLsizei>(dead.textures.size()), dead.textures.data());
    if (!dead.buffers.empty())
      glDeleteBuffers(static_cast<GLsizei>(dead.buffers.size()), dead.buffers.data());
    if (!dead.arrays.empty())
      glDeleteVertexArrays(static_cast<GLsizei>(dead.arrays.size()), dead.arrays.data());
  }

  // Binds the texture to the active unit, creating and uploading it if needed. Callers select unit
  // 0 first, the one that Init sets the samplers to.
  void bindTexture(const Texture* t) {
    GpuTextureHandle& h = t->gpu();
    if (h.context != context) h = GpuTextureHandle{};  // made by a context that is gone
    if (!h.id) {
      glGenTextures(1, &h.id);
      h.context = context;
    }
    glBindTexture(GL_TEXTURE_2D, h.id);
    // The usual case: the texels on the GPU are current. Filter and wrap are set further down, so
    // they are applied along with an upload and not on each bind.
    if (h.uploadedVersion == t->version()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->format() == TextureFormat::Alpha8) {
      // White with the texel as alpha. WebGL 2 has no texture swizzle to make that of a
      // one-channel texture, so the texels are spread into RGBA here.
      const std::vector<uint8_t>& a = t->rawData();
      // Filled with 255, then only each fourth byte is replaced: a texel of 128 becomes 255, 255,
      // 255, 128.
      std::vector<uint8_t> rgba(a.size() * 4, 255);
      for (size_t i = 0; i < a.size(); ++i) rgba[i * 4 + 3] = a[i];
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, rgba.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, t->rawData().data());
    }
    GLint filter = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    h.uploadedVersion = t->version();
  }

  // Uploads the mesh when new or changed; false if it cannot be drawn.
  bool bindMesh(const Mesh& m) {
    GpuMeshHandle& h = m.gpu();
    if (h.context != context) h = GpuMeshHandle{};
    // An unchanged mesh costs one bind. An uploaded mesh without indices still gives false, so the
    // batch is skipped.
    if (h.vao && h.uploadedVersion == m.version()) {
      glBindVertexArray(h.vao);
      return h.indexCount > 0;
    }
    if (!m.isValid()) return false;
    if (!h.vao) {
      h.context = context;
      // The vertex array is set up once per mesh and context; later versions refill the same
      // buffers, so the pointers recorded here stay right.
      glGenVertexArrays(1, &h.vao);
      glGenBuffers(1, &h.vbo);
      glGenBuffers(1, &h.ibo);
      glBindVertexArray(h.vao);
      glBindBuffer(GL_ARRAY_BUFFER, h.vbo);
      attrib(0, 3, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, p));
      attrib(1, 3, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, n));
      attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(GpuVertex), offsetof(GpuVertex, c));
      attrib(3, 2, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, uv));
      // Attributes 4 to 11 hold the instance data and advance once per instance instead of once
      // per vertex. Their pointers are set in drawBatches, since they depend on the batch's first
      // instance.
      for (GLuint a = 4; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
      // The index buffer binding belongs to the vertex array, so it has to be made while h.vao is
      // bound; drawing then needs only the vertex array.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ibo);
    }
    glBindVertexArray(h.vao);
    const std::vector<Vector3>&vertices = m.vertices(), &normals = m.normals();
    const std::vector<Color>& colors = m.colors();
    const std::vector<Vector2>& uv = m.uv();
    const std::vector<uint32_t>& triangles = m.triangles();
    scratch.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      GpuVertex& v = scratch[i];
      v.p[0] = vertices[i].x, v.p[1] = vertices[i].y, v.p[2] = vertices[i].z;
      // Normals, colours and uv may be shorter than the positions: the missing ones become up,
      // white and (0, 0).
      Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
      v.n[0] = n.x, v.n[1] = n.y, v.n[2] = n.z;
      Color c = i < colors.size() ? colors[i] : Color::white();
      v.c[0] = byteOf(c.r), v.c[1] = byteOf(c.g), v.c[2] = byteOf(c.b), v.c[3] = byteOf(c.a);
      Vector2 t = i < uv.size() ? uv[i] : Vector2();
      v.uv[0] = t.x, v.uv[1] = t.y;
    }
    glBindBuffer(GL_ARRAY_BUFFER, h.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(GpuVertex)),
                 scratch.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles.size() * sizeof(uint32_t)), triangles.data(),
                 GL_STATIC_DRAW);
    h.indexCount = static_cast<int>(triangles.size());
    // Stored after the upload, so the next bindMesh takes the short way until the mesh's version
    // changes.
    h.uploadedVersion = m.version();
    return h.indexCount > 0;
  }

  // Makes sure quadIbo covers this many quads. The caller must have particleVao bound, because
  // binding the index buffer changes whichever vertex array is current.
  void ensureQuadIndices(size_t quads) {
    if (quads <= quadIboQuads) return;
    // At least doubles, so a slowly growing particle count does not cause an upload each frame:
    // with room for 8 quads, a request for 10 makes 16, which is 96 indices.
    size_t n = std::max(quads, quadIboQuads * 2);
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; ++q) {
      uint32_t b = static_cast<uint32_t>(q * 4);
      uint32_t* d = &idx[q * 6];
      // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 starts at vertex 4
      // and gets 4, 5, 6, 4, 6, 7.
      d[0] = b, d[1] = b + 1, d[2] = b + 2, d[3] = b, d[4] = b + 2, d[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    quadIboQuads = n;
  }

  void setBlend(BlendMode b) {
    if (b == BlendMode::Opaque) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    if (b == BlendMode::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  // Draws the batches in list order. The per-pass uniforms of both lit programs must be set
  // already, as drawPass does; only what varies by batch is set here. The instances must be in
  // instanceVbo.
  void drawBatches(const std::vector<MeshBatch>& batches, bool transparent, const CameraPass& p) {
    const LitProgram* current = nullptr;
    for (const MeshBatch& b : batches) {
      // bindMesh also uploads, so it has to come before the vertex array and index count are read
      // from the mesh's handle below.
      if (!b.mesh || !bindMesh(*b.mesh)) continue;
      // Opaque batches always write depth; transparent ones only when the batch asks for it. Its
      // blend mode likewise counts only in the transparent list.
      glDepthMask(!transparent || b.depthWrite ? GL_TRUE : GL_FALSE);
      setBlend(transparent ? b.blend : BlendMode::Opaque);
      if (b.doubleSided) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(b.cullFront ? GL_FRONT : GL_BACK);
      }
      const LitProgram* program = b.texture ? &litTextured : &lit;
      if (program != current) {
        current = program;
        glUseProgram(program->id);
      }
      glUniform1i(program->unlit, b.shader == ShaderKind::Unlit ? 1 : 0);
      // Replaces the value that drawPass set: fog needs both the pass and the batch to want it.
      glUniform3f(program->fog, p.fogStart, p.fogEnd, p.fog && b.fog ? 1.0f : 0.0f);
      glActiveTexture(GL_TEXTURE0);
      if (b.texture) bindTexture(b.texture.get());
      glBindVertexArray(b.mesh->gpu().vao);
      // The pointers below take their buffer from this binding; bindMesh may have left the mesh's
      // own vertex buffer bound.
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      // GL 3.3 and ES 3.0 have no draw call with a first instance, so the batch's start is put
      // into the attribute offsets instead.
      size_t base = static_cast<size_t>(b.firstInstance) * sizeof(InstanceData);
      // A matrix takes four attributes, one per column of 16 bytes: column 2 goes to attribute 6,
      // 32 bytes into model.
      for (int col = 0; col < 4; ++col)
        glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, model) +
                                                      col * 4 * sizeof(float)));
      glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
      glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, uvTransform)));
      glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, emission)));
      glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, normalScale)));
      glDrawElementsInstanced(GL_TRIANGLES, b.mesh->gpu().indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
    }
  }
};

GlBackend::GlBackend() : s_(std::make_unique<State>()) {}

GlBackend::~GlBackend() {
  // Without a context number Init did not get as far as creating buffers and vertex arrays.
  if (!s_->context) return;
  // Must come before EndContext, while the gathered names still belong to a living context.
  s_->collectGarbage();
  for (GLuint p : {s_->lit.id, s_->litTextured.id, s_->sky, s_->particle, s_->ui, s_->uiFlat})
    if (p) glDeleteProgram(p);
  GLuint arrays[] = {s_->emptyVao, s_->particleVao, s_->uiVao};
  // GL skips names that are 0, so a partly finished setup needs no checks here.
  glDeleteVertexArrays(3, arrays);
  GLuint buffers[] = {s_->instanceVbo, s_->particleVbo, s_->quadIbo, s_->uiVbo, s_->uiIbo};
  glDeleteBuffers(5, buffers);
  GpuGarbage::EndContext();  // objects of this context die with it
}

// Builds the programs, then the buffers and vertex arrays. Returns false with error filled if a
// program fails to build or GL reports an error. The context must be current.
bool GlBackend::Init(GlShaders::Dialect dialect, std::string& error) {
  State& s = *s_;
  s.lit.id = GlShaders::Build(GlShaders::Program::Lit, dialect, error);
  // Each build runs only if the one before gave an id, so error keeps the message of the first
  // failure and checking the last id covers all six.
  if (s.lit.id)
    s.litTextured.id = GlShaders::Build(GlShaders::Program::LitTextured, dialect, error);
  if (s.litTextured.id) s.sky = GlShaders::Build(GlShaders::Program::Sky, dialect, error);
  if (s.sky) s.particle = GlShaders::Build(GlShaders::Program::Particle, dialect, error);
  if (s.particle) s.ui = GlShaders::Build(GlShaders::Program::Ui, dialect, error);
  if (s.ui) s.uiFlat = GlShaders::Build(GlShaders::Program::UiFlat, dialect, error);
  if (!s.uiFlat) return false;
  s.context = GpuGarbage::BeginContext();
  auto u = [&](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  s.lit.locate();
  s.litTextured.locate();
  s.skyRight = u(s.sky, "uRight");
  s.skyUp = u(s.sky, "uUp");
  s.skyFwd = u(s.sky, "uFwd");
  s.skyTop = u(s.sky, "uTop");
  s.skyHorizon = u(s.sky, "uHorizon");
  s.skyGround = u(s.sky, "uGround");
  s.partViewProj = u(s.particle, "uViewProj");
  s.partTex = u(s.particle, "uTex");
  s.uiScreen = u(s.ui, "uScreen");
  s.uiTex = u(s.ui, "uTex");
  s.uiFlatScreen = u(s.uiFlat, "uScreen");

  glGenVertexArrays(1, &s.emptyVao);
  glGenBuffers(1, &s.instanceVbo);

  glGenVertexArrays(1, &s.particleVao);
  glGenBuffers(1, &s.particleVbo);
  glGenBuffers(1, &s.quadIbo);
  glBindVertexArray(s.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  attrib(0, 3, GL_FLOAT, sizeof(ParticleVertex), offsetof(ParticleVertex, x));
  attrib(1, 2, GL_FLOAT, sizeof(ParticleVertex), offsetof(ParticleVertex, u));
  attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  // Recorded in particleVao, as the UI's index buffer is in uiVao below; ensureQuadIndices later
  // fills this buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIbo);

  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiVbo);
  glGenBuffers(1, &s.uiIbo);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  attrib(0, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, x));
  attrib(1, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, u));
  attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(UiVertex), offsetof(UiVertex, color));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);
  // Unbinds the UI's vertex array so that later index buffer binds cannot change it by accident.
  glBindVertexArray(0);

  glUseProgram(s.litTextured.id);
  // A sampler uniform stays with its program, so setting it to unit 0 once is enough. glUniform
  // acts on the program in use, hence the glUseProgram before each.
  glUniform1i(s.litTextured.tex, 0);
  glUseProgram(s.particle);
  glUniform1i(s.partTex, 0);
  glUseProgram(s.ui);
  glUniform1i(s.uiTex, 0);
  glUseProgram(0);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error = "GL error " + std::to_string(err) + " while setting up";
    return false;
  }
  return true;
}

// Draws one frame into a framebuffer of fbw by fbh pixels. The list's viewports and clips are in
// screen units and are scaled to framebuffer pixels.
void GlBackend::Draw(const DrawList& list, int fbw, int fbh) {
  State& s = *s_;
  // Before the size check, so that released objects are freed even while there is nothing to draw
  // into.
  s.collectGarbage();
  if (fbw <= 0 || fbh <= 0) return;
  // With a screen 800 wide and a framebuffer of 1600, sx is 2 and a viewport 400 wide covers 800
  // pixels.
  float sx = list.screenWidth > 0 ? static_cast<float>(fbw) / list.screenWidth : 1.0f;
  float sy = list.screenHeight > 0 ? static_cast<float>(fbh) / list.screenHeight : 1.0f;

  // glClear obeys the scissor and the depth mask, so both are reset to make the clear reach the
  // whole framebuffer.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbw, fbh);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);  // the depth clears to its default, 1
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (!list.instances.empty()) {
    // One upload holds the instances of all passes; each batch finds its own through
    // firstInstance.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.instances.size() * sizeof(InstanceData)),
                 list.instances.data(), GL_STREAM_DRAW);
  }
  if (!list.particleVertices.empty()) {
    // Bound first because ensureQuadIndices binds the index buffer into the current vertex array.
    // Particles have four vertices per quad.
    glBindVertexArray(s.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.particleVertices.size() * sizeof(ParticleVertex)),
                 list.particleVertices.data(), GL_STREAM_DRAW);
    s.ensureQuadIndices(list.particleVertices.size() / 4);
  }

  if (!list.ui.indices.empty()) {
    // Uploaded before any pass, since drawPass already draws the occluders from these buffers. The
    // vertex array brings uiIbo along as the index buffer.
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.ui.vertices.size() * sizeof(UiVertex)),
                 list.ui.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.ui.indices.size() * sizeof(uint32_t)),
                 list.ui.indices.data(), GL_STREAM_DRAW);
  }
  // At least 1, so the UI programs never get a screen size of 0.
  const float screenW = static_cast<float>(std::max(1, list.screenWidth)),
              screenH = static_cast<float>(std::max(1, list.screenHeight));

  glFrontFace(GL_CW);  // left-handed: clockwise seen from outside is the front
  glCullFace(GL_BACK);
  auto drawPass = [&](const CameraPass& p) {
    GLint vx = static_cast<GLint>(p.viewport.x * sx), vy = static_cast<GLint>(p.viewport.y * sy);
    GLsizei vw = static_cast<GLsizei>(p.viewport.width * sx + 0.5f);
    GLsizei vh = static_cast<GLsizei>(p.viewport.height * sy + 0.5f);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear, the scissor does: without it one camera's clear would
    // wipe the others' areas.
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    if (p.clearFlags == CameraClearFlags::SolidColor) {
      glClearColor(p.background.r, p.background.g, p.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (p.clearFlags != CameraClearFlags::Nothing) {
      // Depth only. For a skybox the sky is drawn later over the pixels left uncovered; otherwise
      // the earlier colours remain.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (!p.overUi && list.ui.occluderIndexCount > 0) {
      // Where opaque UI goes, the depth is nearer than the scene: what the UI covers
      // fails the depth test instead of being shaded and then painted over.
      glViewport(0, 0, fbw, fbh);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      // The test stays on but always passes, because GL writes no depth with the test disabled.
      glDepthFunc(GL_ALWAYS);
      glUseProgram(s.uiFlat);
      glUniform2f(s.uiFlatScreen, screenW, screenH);
      glBindVertexArray(s.uiVao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.ui.occluderIndexCount),
                     GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(list.ui.occluderFirstIndex) *
                                             sizeof(uint32_t)));
      glDepthFunc(GL_LEQUAL);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glViewport(vx, vy, vw, vh);
    }
    // Room for 8 lights of four floats, so kMaxLights must not exceed 8. Slots past n stay zero
    // and are uploaded as well. The fourth float carries the range in lp and the cone's cosine in
    // ld.
    float lp[32] = {0}, lc[32] = {0}, ld[32] = {0};
    // Lights beyond kMaxLights are dropped, keeping the first ones in the list.
    int n = static_cast<int>(std::min<size_t>(p.lights.size(), CameraPass::kMaxLights));
    for (int i = 0; i < n; ++i) {
      const LightData& l = p.lights[i];
      lp[i * 4] = l.position.x, lp[i * 4 + 1] = l.position.y, lp[i * 4 + 2] = l.position.z;
      lp[i * 4 + 3] = l.range;
      lc[i * 4] = l.color.r, lc[i * 4 + 1] = l.color.g, lc[i * 4 + 2] = l.color.b;
      ld[i * 4] = l.direction.x, ld[i * 4 + 1] = l.direction.y, ld[i * 4 + 2] = l.direction.z;
      ld[i * 4 + 3] = l.spotCos;
    }
    // Uniforms belong to a program, and drawBatches may switch between the two, so both get the
    // pass's values.
    for (const LitProgram* lit : {&s.litTextured, &s.lit}) {
      const LitProgram& u = *lit;
      glUseProgram(u.id);
      glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, p.viewProjection.data());
      glUniform3f(u.camPos, p.position.x, p.position.y, p.position.z);
      glUniform3f(u.sunDir, p.sunDirection.x, p.sunDirection.y, p.sunDirection.z);
      glUniform3f(u.sunColor, p.sunColor.r, p.sunColor.g, p.sunColor.b);
      glUniform3f(u.ambient, p.ambient.r, p.ambient.g, p.ambient.b);
      glUniform3f(u.fog, p.fogStart, p.fogEnd, p.fog ? 1.0f : 0.0f);
      glUniform3f(u.fogColor, p.fogColor.r, p.fogColor.g, p.fogColor.b);
      glUniform1i(u.lightCount, n);
      glUniform4fv(u.lightPos, CameraPass::kMaxLights, lp);
      glUniform4fv(u.lightColor, CameraPass::kMaxLights, lc);
      glUniform4fv(u.lightDir, CameraPass::kMaxLights, ld);
    }
    s.drawBatches(p.opaque, false, p);
    // After the opaque meshes, at the far plane: only uncovered pixels are shaded.
    if (p.clearFlags == CameraClearFlags::Skybox) {
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glUseProgram(s.sky);
      // Right and up are scaled to the edges of the view at distance 1: a 90 degree field of view
      // has a half-angle tangent of 1, so with aspect 2 right has length 2 and up length 1.
      Vector3 r = p.rotation * Vector3::right() * (p.tanHalfFov * p.aspect);
      Vector3 u = p.rotation * Vector3::up() * p.tanHalfFov;
      Vector3 f = p.rotation * Vector3::forward();
      glUniform3f(s.skyRight, r.x, r.y, r.z);
      glUniform3f(s.skyUp, u.x, u.y, u.z);
      glUniform3f(s.skyFwd, f.x, f.y, f.z);
      glUniform3f(s.skyTop, p.skyTop.r, p.skyTop.g, p.skyTop.b);
      glUniform3f(s.skyHorizon, p.skyHorizon.r, p.skyHorizon.g, p.skyHorizon.b);
      glUniform3f(s.skyGround, p.skyGround.r, p.skyGround.g, p.skyGround.b);
      glBindVertexArray(s.emptyVao);
      // 768 vertices without any buffer; the shader can tell them apart only by their vertex
      // index.
      glDrawArrays(GL_TRIANGLES, 0, 8 * 16 * 6);
      glDepthMask(GL_TRUE);
    }

    // After the sky, so that transparent surfaces blend with it instead of being painted over.
    s.drawBatches(p.transparent, true, p);

    if (!p.particles.empty()) {
      glUseProgram(s.particle);
      glUniformMatrix4fv(s.partViewProj, 1, GL_FALSE, p.viewProjection.data());
      glDisable(GL_CULL_FACE);
      // Particles are tested against the scene's depth but write none, so they do not cut holes
      // into each other.
      glDepthMask(GL_FALSE);
      glBindVertexArray(s.particleVao);
      glActiveTexture(GL_TEXTURE0);
      for (const ParticleBatch& b : p.particles) {
        s.setBlend(b.blend);
        s.bindTexture(b.texture.get());
        glBindVertexArray(s.particleVao);
        // Six indices of four bytes per quad: a batch starting at quad 5 begins at index 30, byte
        // 120.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
      }
      glDepthMask(GL_TRUE);
    }
  };

  // The UI in screen pixels: the canvases, then the passes drawn over them, then the
  // later overlays over everything.
  auto drawUi = [&](size_t from, size_t to) {
    // An empty range returns before touching any GL state.
    if (from >= to) return;
    glViewport(0, 0, fbw, fbh);
    // UI order is the command order alone: later commands cover earlier ones, and nothing is
    // tested against the scene's depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    s.setBlend(BlendMode::Transparent);
    glUseProgram(s.uiFlat);
    // Both UI programs get the screen size up front, so switching between them in the loop needs
    // no more uniforms.
    glUniform2f(s.uiFlatScreen, screenW, screenH);
    glUseProgram(s.ui);
    glUniform2f(s.uiScreen, screenW, screenH);
    // These mirror the GL state set just above (program ui, blending on) and must start out
    // matching it, or the first command could be drawn with the wrong program or blend.
    bool sampling = true, blending = true;
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = from; i < to; ++i) {
      const UiCommand& c = list.ui.commands[i];
      if (c.indexCount == 0) continue;  // all of it hidden
      if (c.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(c.clip.x * sx), static_cast<GLint>(c.clip.y * sy),
                  static_cast<GLsizei>(c.clip.width * sx + 0.5f),
                  static_cast<GLsizei>(c.clip.height * sy + 0.5f));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      if (c.sampled != sampling) {
        sampling = c.sampled;
        glUseProgram(sampling ? s.ui : s.uiFlat);
      }
      if (sampling) s.bindTexture(c.texture.get());
      if (c.blended != blending) {
        blending = c.blended;
        s.setBlend(blending ? BlendMode::Transparent : BlendMode::Opaque);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    }
    // Scissor and depth mask are put back so that the last command's clip does not cut off what is
    // drawn next.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  };

  for (const CameraPass& p : list.passes)
    if (!p.overUi) drawPass(p);
  // Limited to the number of commands: with 10 commands and 7 under the passes, 0 to 6 are drawn
  // now and 7 to 9 after the passes over the UI.
  size_t split = std::min(list.uiCommandsUnderPasses, list.ui.commands.size());
  drawUi(0, split);
  for (const CameraPass& p : list.passes)
    if (p.overUi) {
      glFrontFace(GL_CW);
      glCullFace(GL_BACK);
      drawPass(p);
    }
  drawUi(split, list.ui.commands.size());
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Reads the lower left width by height pixels of the back buffer, bottom row first as GL delivers
// them, so it belongs after Draw and before the buffers are swapped. False for an empty size or a
// GL error.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  // Rows are packed without padding, matching the size given to rgba.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Alpha is forced to opaque whatever blending left there: for two pixels, bytes 3 and 7 become
  // 255.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // glGetError also reports an error still pending from earlier calls, not just from this read.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
