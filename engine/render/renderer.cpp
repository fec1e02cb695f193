/*
 * Turns the registered renderers, cameras, lights, particle systems and overlays into one draw
 * list per frame and passes it to the window if one is open. BuildDrawList first computes world
 * poses into items_, then runs buildPass for each camera that is not painted over, and adds the
 * overlays last. buildPass culls and sorts items through the scratch lists opaque_ and
 * transparent_, which hold pointers into items_, so items_ must not change while passes are built.
 * Batches refer to ranges of the instance and particle arrays that all passes append to.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/transform_matrix.h"
#include "engine/render/window.h"

namespace engine {

void EnsureRendererRegistered() {
  World::AddModule(&Renderer::instance());
}

Renderer& Renderer::instance() {
  static Renderer r;
  return r;
}

void Renderer::AddOverlaySource(OverlaySource* source, int order) {
  // Removing first means a source added again takes its new order instead of being drawn twice.
  // Among equal orders it then comes last.
  RemoveOverlaySource(source);
  overlays_.push_back({source, order});
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
}

void Renderer::RemoveOverlaySource(OverlaySource* source) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                 [&](const Overlay& o) { return o.source == source; }),
                  overlays_.end());
}

void Renderer::OnFrameBegin() {
  // Settled once at the start of the frame, whereas OnRender checks the window again for itself.
  buildsFrames_ = buildWhenHeadless || Window::isOpen();
}

void Renderer::OnRender() {
  bool windowed = Window::isOpen();
  // With buildWhenHeadless set, the list is still built without a window; it is just not drawn.
  if (!windowed && !buildWhenHeadless) return;
  BuildDrawList(list_);
  if (windowed) Window::Draw(list_);
}

bool Renderer::Redraw() {
  if (!Window::isOpen()) return false;
  // Shows the last built list again without rebuilding it, so scene changes since then do not
  // appear.
  Window::Draw(list_);
  return true;
}

void Renderer::OnSceneUnloading() {
  RenderSettings::Reset();
}

void Renderer::OnReset() {
  // Stays true until the next OnFrameBegin decides again. The items are dropped because they hold
  // raw pointers to renderers and materials; overlay sources remain registered.
  buildsFrames_ = true;
  RenderSettings::Reset();
  list_.clear();
  items_.clear();
}

namespace {

Color toColor(Color c, float intensity) {
  // Alpha is fixed at 1, so intensity scales only the colour.
  return {c.r * intensity, c.g * intensity, c.b * intensity, 1};
}

void copyColor(float* dst, Color c) {
  dst[0] = c.r;
  dst[1] = c.g;
  dst[2] = c.b;
  dst[3] = c.a;
}

// Planes of the view volume (inward normals), from the clip matrix.
struct Frustum {
  float p[6][4];
  // A point is inside when each clip coordinate lies between -w and w. Every such limit is the
  // last matrix row plus or minus another row: x >= -w, for example, becomes r3 + r0.
  explicit Frustum(const Matrix4x4& vp) {
    Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    auto set = [&](int i, Vector4 a, Vector4 b, float s) {
      float x = a.x + s * b.x, y = a.y + s * b.y, z = a.z + s * b.z, w = a.w + s * b.w;
      // Unit normals make the plane value a world-space distance, which sphereVisible can compare
      // with a radius. A vanishing normal is divided by 1 instead.
      float len = std::sqrt(x * x + y * y + z * z);
      if (len < 1e-12f) len = 1;
      p[i][0] = x / len, p[i][1] = y / len, p[i][2] = z / len, p[i][3] = w / len;
    };
    set(0, r3, r0, 1);
    set(1, r3, r0, -1);
    set(2, r3, r1, 1);
    set(3, r3, r1, -1);
    set(4, r3, r2, 1);
    set(5, r3, r2, -1);
  }
  // Errs towards visible: a sphere just outside a corner of the volume may lie behind no single
  // plane and still pass.
  bool sphereVisible(Vector3 c, float r) const {
    for (const auto& pl : p)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
    return true;
  }
};

// Turns a model matrix about the world's up axis through its own origin, as far as the
// rate has taken it since the level loaded.
void spin(Matrix4x4& model, float degreesPerSecond) {
  // Wraps to one turn: 90 degrees per second after 5 seconds is 450, which gives 90.
  float angle = Mathf::Repeat(degreesPerSecond * Time::timeSinceLevelLoad, 360.0f);
  Vector4 at = model.GetColumn(3);
  // The translation is taken out before rotating and put back afterwards; otherwise the object
  // would circle the world origin instead of turning in place.
  model.SetColumn(3, {0, 0, 0, 1});
  model = Matrix4x4::Rotate(Quaternion::Euler(0, angle, 0)) * model;
  model.SetColumn(3, at);
}

const Material& defaultMaterial() {
  static const Material m;
  return m;
}

// A later camera drawn at the same point among the UI paints every pixel of the screen
// (a full clear, or the sky behind its meshes): whatever this one draws is never seen.
bool paintedOver(const std::vector<Camera*>& cams, size_t i, float screenW, float screenH) {
  // Relies on the cameras being sorted by depth, so that a higher index is drawn later.
  for (size_t j = i + 1; j < cams.size(); ++j) {
    const Camera& c = *cams[j];
    if (c.drawOverUi != cams[i]->drawOverUi) continue;
    if (c.clearFlags != CameraClearFlags::Skybox && c.clearFlags != CameraClearFlags::SolidColor)
      continue;
    Rect r = c.pixelRect();
    if (r.xMin() <= 0 && r.yMin() <= 0 && r.xMax() >= screenW && r.yMax() >= screenH) return true;
  }
  return false;
}

}  // namespace

void Renderer::BuildDrawList(DrawList& out) {
  out.clear();
  out.screenWidth = Screen::width();
  out.screenHeight = Screen::height();
  RenderRegistry& reg = RenderRegistry::get();

  // Poses once per frame, shared by every camera.
  items_.clear();
  for (MeshRenderer* r : reg.renderers) {
    ++out.stats.renderersConsidered;
    if (!r->mesh || r->mesh->vertices().empty() || !r->gameObject()) continue;
    Item it;
    it.renderer = r;
    it.material = r->sharedMaterial ? r->sharedMaterial.get() : &defaultMaterial();
    // A material with zero alpha is kept if it has an emission colour, because that may still
    // show.
    if (it.material->color.a <= 0.0f && it.material->emissionColor == Color::black()) continue;
    it.model = LocalToWorldMatrix(r->transform());
    if (r->spinDegreesPerSecond != 0.0f) spin(it.model, r->spinDegreesPerSecond);
    float maxScale = 0.0f;
    bool degenerate = false;
    for (int c = 0; c < 3; ++c) {
      // Squared length of one matrix column, which is the squared scale along that axis.
      float sq = it.model(0, c) * it.model(0, c) + it.model(1, c) * it.model(1, c) +
                 it.model(2, c) * it.model(2, c);
      // The negated comparison also catches NaN. Degenerate items are dropped below, so the
      // division here never sees zero.
      if (!(sq > 1e-12f) || !std::isfinite(sq)) degenerate = true;
      // Scaling a normal by this before the model matrix undoes the stretch twice and applies it
      // once, which keeps normals perpendicular under uneven scale. A scale of 2 gives 1/4, then 2
      // * 1/4 = 1/2.
      it.normalScale[c] = degenerate ? 0.0f : 1.0f / sq;
      maxScale = std::max(maxScale, std::sqrt(sq));
    }
    if (degenerate) continue;  // zero scale: nothing to see
    Bounds b = r->mesh->bounds();
    it.center = it.model.MultiplyPoint3x4(b.center);
    // The largest axis scale is applied to the whole radius: extents (1, 2, 2) have length 3, and
    // with scales 1, 1 and 2 the radius is 6.
    it.radius = b.extents.magnitude() * maxScale;
    it.layer = r->gameObject()->layer;
    items_.push_back(it);
  }

  const Light* sun = nullptr;
  for (const Light* l : reg.lights)
    if (l->type == LightType::Directional) {
      // The first directional light in registration order is the sun; later ones are ignored.
      sun = l;
      break;
    }

  // Sorts a copy, so the registry keeps its registration order, which the stable sort also uses to
  // settle equal depths.
  std::vector<Camera*> cams = reg.cameras;
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (size_t i = 0; i < cams.size(); ++i)
    if (!paintedOver(cams, i, static_cast<float>(out.screenWidth),
                     static_cast<float>(out.screenHeight)))
      buildPass(*cams[i], sun, out);

  for (const Overlay& o : overlays_) {
    o.source->BuildOverlay(out.ui, out.screenWidth, out.screenHeight);
    if (o.order <= 0) {
      // Overlays are sorted by order, so this ends as the command count after the last source of
      // order zero or less. If orders -1, 0 and 1 add 5, 3 and 4 commands, it stays at 8.
      out.uiCommandsUnderPasses = out.ui.commands.size();
      out.ui.breakJoin();
    }
  }
  // Added after every overlay source, so the panel lies on top, but before the clean-up below, so
  // it is included in that and in the triangle count.
  if (Window::isOpen() && Window::showFps()) buildFpsOverlay(out);
  out.ui.MergeStackedLayers(out.uiCommandsUnderPasses);
  out.ui.DropHidden();
  out.stats.uiTriangles = static_cast<int>(out.ui.triangleCount());
}

void Renderer::buildPass(const Camera& cam, const Light* sun, DrawList& out) {
  CameraPass pass;
  const Transform* t = cam.transform();
  pass.position = t->position();
  pass.rotation = t->rotation();
  pass.view = Matrix4x4::View(pass.position, pass.rotation);
  pass.projection = cam.projectionMatrix();
  pass.viewProjection = pass.projection * pass.view;
  // The clamp keeps the tangent positive and finite for extreme fields of view.
  pass.tanHalfFov = std::tan(Mathf::Clamp(cam.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  pass.aspect = cam.aspect();
  pass.viewport = cam.pixelRect();
  pass.overUi = cam.drawOverUi;
  // Leaves before anything has been appended to the list, so an empty viewport adds no pass,
  // instances or statistics.
  if (pass.viewport.width <= 0 || pass.viewport.height <= 0) return;
  pass.clearFlags = cam.clearFlags;
  pass.background = cam.backgroundColor;
  pass.skyTop = RenderSettings::skyTopColor;
  pass.skyHorizon = RenderSettings::skyHorizonColor;
  pass.skyGround = RenderSettings::skyGroundColor;
  pass.ambient = RenderSettings::ambientLight;
  pass.fog = RenderSettings::fog;
  pass.fogColor = RenderSettings::fogColor;
  pass.fogStart = RenderSettings::fogStartDistance;
  // Keeps the fog's end beyond its start even if the settings are equal or reversed.
  pass.fogEnd = std::max(RenderSettings::fogEndDistance, pass.fogStart + 1e-3f);
  // The sun obeys the camera's culling mask like any other object. Masking the layer with 31 keeps
  // the shift within the integer's width.
  if (sun && (cam.cullingMask & (1 << (sun->gameObject()->layer & 31)))) {
    pass.sunDirection = sun->transform()->forward().normalized();
    pass.sunColor = toColor(sun->color, sun->intensity);
  }

  Frustum frustum(pass.viewProjection);
  float cullDistance = cam.farClipPlane;
  // Past the end of the fog a surface shows only fog colour, so it can be skipped. Materials that
  // ignore fog are still visible there and use the far plane instead.
  if (pass.fog) cullDistance = std::min(cullDistance, pass.fogEnd);
  const float unfoggedDistance = cam.farClipPlane;
  Vector3 fwd = pass.rotation * Vector3::forward();

  opaque_.clear();
  transparent_.clear();
  for (const Item& it : items_) {
    if (!(cam.cullingMask & (1 << (it.layer & 31)))) continue;
    Vector3 d = it.center - pass.position;
    float dist = d.magnitude();
    float seen = it.material->fog ? cullDistance : unfoggedDistance;
    float reach =
        it.renderer->maxDrawDistance > 0.0f ? std::min(seen, it.renderer->maxDrawDistance) : seen;
    // Measured to the nearest point of the bounding sphere: at distance 110 with radius 12 the
    // figure is 98, within a limit of 100.
    if (dist - it.radius > reach) continue;
    // The comparison includes equality, unlike the one above. When a near and a far version share
    // bounds and figure, exactly that distance draws the near one, never both.
    if (it.renderer->minDrawDistance > 0.0f && dist - it.radius <= it.renderer->minDrawDistance)
      continue;
    if (!frustum.sphereVisible(it.center, it.radius)) continue;
    // Sorting uses depth along the view direction, not the straight-line distance used for
    // culling.
    float depth = Vector3::Dot(d, fwd);
    (it.material->isTransparent() ? transparent_ : opaque_).push_back({&it, depth});
  }
  // Adds up over the passes, so a renderer seen by two cameras counts twice.
  out.stats.renderersVisible += static_cast<int>(opaque_.size() + transparent_.size());

  // Brings items that can share a batch next to each other, since appendBatches compares only with
  // the last batch. The pointers serve for grouping; their order has no meaning.
  auto key = [](const Visible& v) {
    const Material* m = v.item->material;
    return std::make_tuple(static_cast<int>(m->shader), m->doubleSided, m->cullFront,
                           m->mainTexture.get(), v.item->renderer->mesh.get());
  };
  std::sort(opaque_.begin(), opaque_.end(), [&](const Visible& a, const Visible& b) {
    auto ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    return a.distance < b.distance;
  });
  std::vector<float> nearest;
  // Within equal keys items run near to far, so the distance noted when a batch opens is that of
  // its nearest item. The entries match pass.opaque index by index.
  appendBatches(opaque_, false, pass.opaque, out, &nearest);
  // Nearest batches first, so the depth test rejects what they hide.
  std::vector<size_t> order(pass.opaque.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return nearest[a] < nearest[b]; });
  std::vector<MeshBatch> sorted;
  sorted.reserve(order.size());
  // Reordering batches is harmless to their contents: each carries its own range in out.instances,
  // which stays where it is.
  for (size_t i : order) sorted.push_back(std::move(pass.opaque[i]));
  pass.opaque = std::move(sorted);
  // Blending depends on what is already drawn, so within a render queue these go from far to near.
  // Their batches must stay in this order and are not rearranged by state.
  std::sort(transparent_.begin(), transparent_.end(), [](const Visible& a, const Visible& b) {
    int qa = a.item->material->renderQueue, qb = b.item->material->renderQueue;
    if (qa != qb) return qa < qb;
    return a.distance > b.distance;
  });
  appendBatches(transparent_, true, pass.transparent, out, nullptr);

  // The strongest nearby point and spot lights.
  struct Candidate {
    const Light* light;
    float score;
  };
  std::vector<Candidate> cands;
  for (const Light* l : RenderRegistry::get().lights) {
    if (l->type == LightType::Directional || !(l->intensity > 0.0f) || !(l->range > 0.0f)) continue;
    if (!(cam.cullingMask & (1 << (l->gameObject()->layer & 31)))) continue;
    Vector3 p = l->transform()->position();
    float dist = Vector3::Distance(p, pass.position);
    if (dist - l->range > cullDistance) continue;
    if (!frustum.sphereVisible(p, l->range)) continue;
    // Strong, far-reaching and close lights win: intensity 2 and range 10 at distance 4 score 20 /
    // 5 = 4. The added 1 avoids dividing by zero at the camera.
    cands.push_back({l, l->intensity * l->range / (1.0f + dist)});
  }
  std::sort(cands.begin(), cands.end(),
            [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  // Lights beyond the pass's limit are dropped, weakest scores first.
  for (size_t i = 0; i < cands.size() && i < static_cast<size_t>(CameraPass::kMaxLights); ++i) {
    const Light* l = cands[i].light;
    LightData d;
    d.position = l->transform()->position();
    d.direction = l->transform()->forward().normalized();
    d.color = toColor(l->color, l->intensity);
    d.range = l->range;
    // spotAngle is the full cone, so 60 degrees stores the cosine of 30, about 0.866. Other lights
    // get -2, a value no cosine can reach.
    d.spotCos = l->type == LightType::Spot
                    ? std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad)
                    : -2.0f;
    pass.lights.push_back(d);
  }

  buildParticles(cam, pass, out);
  out.passes.push_back(std::move(pass));
}

void Renderer::appendBatches(std::vector<Visible>& vis, bool transparent,
                             std::vector<MeshBatch>& batches, DrawList& out,
                             std::vector<float>* nearest) {
  for (const Visible& v : vis) {
    const Item& it = *v.item;
    const Material& m = *it.material;
    const std::shared_ptr<Mesh>& mesh = it.renderer->mesh;
    // An item sorted as transparent whose material still says Opaque is blended as Transparent.
    BlendMode blend =
        m.blendMode == BlendMode::Opaque && transparent ? BlendMode::Transparent : m.blendMode;
    // Only the last batch is compared, which preserves the caller's order: items A, B, A give
    // three batches. A new field that affects drawing state must be added both here and to the
    // copy below.
    if (batches.empty() || batches.back().mesh != mesh || batches.back().texture != m.mainTexture ||
        batches.back().shader != m.shader || batches.back().blend != blend ||
        batches.back().doubleSided != m.doubleSided || batches.back().cullFront != m.cullFront ||
        batches.back().depthWrite != m.depthWrite || batches.back().fog != m.fog) {
      MeshBatch b;
      b.mesh = mesh;
      b.texture = m.mainTexture;
      b.shader = m.shader;
      b.blend = blend;
      b.doubleSided = m.doubleSided;
      b.cullFront = m.cullFront;
      b.depthWrite = m.depthWrite;
      b.fog = m.fog;
      // Taken before this item's instance is pushed, so it points at that instance.
      b.firstInstance = static_cast<uint32_t>(out.instances.size());
      batches.push_back(std::move(b));
      if (nearest) nearest->push_back(v.distance);
      ++out.stats.batches;
    }
    InstanceData d;
    std::copy(it.model.m, it.model.m + 16, d.model);
    // Colour, tiling and emission are stored per instance, so objects that differ only in these
    // still share a batch.
    copyColor(d.color, m.color);
    d.uvTransform[0] = m.mainTextureScale.x;
    d.uvTransform[1] = m.mainTextureScale.y;
    d.uvTransform[2] = m.mainTextureOffset.x;
    d.uvTransform[3] = m.mainTextureOffset.y;
    copyColor(d.emission, m.emissionColor);
    d.normalScale[0] = it.normalScale[0];
    d.normalScale[1] = it.normalScale[1];
    d.normalScale[2] = it.normalScale[2];
    d.normalScale[3] = 0;
    out.instances.push_back(d);
    ++batches.back().instanceCount;
    out.stats.triangles += mesh->triangleCount();
  }
}

void Renderer::buildParticles(const Camera& cam, CameraPass& pass, DrawList& out) {
  // Quads are spanned by the camera's own axes, so they face it, and their vertices must be built
  // anew for each pass.
  Vector3 right = pass.rotation * Vector3::right(), up = pass.rotation * Vector3::up();
  for (const ParticleSystem* ps : RenderRegistry::get().particleSystems) {
    if (ps->particles().empty()) continue;
    if (!(cam.cullingMask & (1 << (ps->gameObject()->layer & 31)))) continue;
    const Material* mat = ps->material.get();
    std::shared_ptr<Texture> tex = mat && mat->mainTexture ? mat->mainTexture : Texture::SoftDisc();
    BlendMode blend =
        mat && mat->blendMode == BlendMode::Additive ? BlendMode::Additive : BlendMode::Transparent;
    Color tint = mat ? mat->color : Color::white();
    bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Matrix4x4 m = local ? LocalToWorldMatrix(ps->transform()) : Matrix4x4::identity();
    // Neighbouring systems in the registry with the same texture and blend share a batch.
    if (pass.particles.empty() || pass.particles.back().texture != tex ||
        pass.particles.back().blend != blend) {
      ParticleBatch b;
      b.texture = tex;
      b.blend = blend;
      // Four vertices make a quad, so 12 vertices already stored give first quad 3.
      b.firstQuad = static_cast<uint32_t>(out.particleVertices.size() / 4);
      pass.particles.push_back(std::move(b));
    }
    for (const Particle& p : ps->particles()) {
      // A particle without a lifetime counts as fully aged, which avoids dividing by zero.
      float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
      Color c = p.color * tint;
      if (ps->colorOverLifetime.enabled)
        c = c * Color::LerpUnclamped(ps->colorOverLifetime.start, ps->colorOverLifetime.end, t);
      float size = p.size;
      if (ps->sizeOverLifetime.enabled)
        size *= Mathf::LerpUnclamped(ps->sizeOverLifetime.start, ps->sizeOverLifetime.end, t);
      // Also skips particles born while no frames were built, whose size is zero.
      if (!(size > 0.0f) || c.a <= 0.0f) continue;
      Vector3 centre = local ? m.MultiplyPoint3x4(p.position) : p.position;
      // A particle about to touch the lens fades out instead of smearing over the screen.
      float gap = (centre - pass.position).magnitude() - size * 0.5f;
      // Invisible up to a gap of 0.3 and unchanged from 1.5 on; a gap of 0.9 halves the alpha.
      c.a *= Mathf::Clamp01((gap - 0.3f) / 1.2f);
      if (c.a <= 0.0f) continue;
      Vector3 r = right * (size * 0.5f), u = up * (size * 0.5f);
      uint32_t col = PackColor(c);
      Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
      // Listed in the same corner order as the positions above; change both together.
      const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      for (int k = 0; k < 4; ++k)
        out.particleVertices.push_back(
            {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], col});
      ++pass.particles.back().quadCount;
      ++out.stats.particles;
    }
  }
  // A batch is opened before its particles are tested, so it can end up empty when all of them are
  // skipped.
  pass.particles.erase(std::remove_if(pass.particles.begin(), pass.particles.end(),
                                      [](const ParticleBatch& b) { return b.quadCount == 0; }),
                       pass.particles.end());
}

void Renderer::buildFpsOverlay(DrawList& out) {
  char buf[96];
  float fps = Window::fps();
  // At 60 frames per second this prints 16.7 ms; a rate of zero prints 0.0 instead of dividing by
  // it.
  std::snprintf(buf, sizeof buf, "%.0f FPS  %.1f ms  %s", fps, fps > 0 ? 1000.0f / fps : 0.0f,
                Window::frameLimitText().c_str());
  const std::shared_ptr<Font>& font = Font::Default(true);
  const float size = 16.0f;
  std::u32string text = DecodeUtf8(buf);
  // Measured before drawing because the panel behind the text is added first and must fit its
  // width.
  float w = font->MeasureLine(text, size);
  // Bottom left: the corner games keep free of their counters.
  Rect panel(8, 8, w + 20, 28);
  out.ui.AddQuad(panel, Color(0, 0, 0, 0.55f));
  float pen = panel.x + 10, base = panel.y + 9;
  const std::shared_ptr<Texture>& atlas = font->atlasFor(size);
  for (size_t i = 0; i < text.size(); ++i) {
    Font::GlyphQuad q;
    if (font->glyphQuad(text[i], size, pen, base, q))
      out.ui.AddQuad(Rect::MinMaxRect(q.x0, q.y0, q.x1, q.y1), Color(1, 1, 0.6f, 1), atlas,
                     Rect::MinMaxRect(q.u0, q.v0, q.u1, q.v1));
    // The pen advances even when a character yields no quad, which keeps the spacing.
    pen += font->advance(text[i], size);
  }
}

}  // namespace engine
