#include "engine/render/shader_sources.h"

namespace engine {

namespace {

// One source per shader in the common ground of GLSL 3.30 and GLSL ES 3.00 (WebGL 2);
// the version line comes from the dialect of the context.
//
// Everything is lit per vertex: the meshes are flat shaded with small faces, and the
// software rasteriser we budget for pays for every value interpolated per pixel.
const char* kLitVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUV;
layout(location = 10) in vec4 iEmission;
layout(location = 11) in vec4 iNrm;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
uniform int uUnlit;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDir[8];
out vec4 vColor;  // lit colour, already faded by fog
out vec3 vAdd;    // fog colour and glow added on top
out vec2 vUV;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(m) * (aNormal * iNrm.xyz));
  vec3 light = vec3(1.0);
  if (uUnlit == 0) {
    light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 L = uLightPos[i].xyz - w.xyz;
      float d = length(L);
      float r = uLightPos[i].w;
      if (d >= r) continue;
      vec3 l = L / max(d, 1e-4);
      float att = 1.0 - d / r;
      att *= att;
      float spot = 1.0;
      if (uLightDir[i].w > -1.5)
        spot = smoothstep(uLightDir[i].w, uLightDir[i].w + 0.05, dot(-l, uLightDir[i].xyz));
      light += uLightColor[i].rgb * att * spot * (0.25 + 0.75 * max(dot(n, l), 0.0));
    }
  }
  float d = length(w.xyz - uCamPos);
  float fog = uFog.z > 0.5 ? clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 1.0;
  vec4 base = aColor * iColor;
  vColor = vec4(base.rgb * light * fog, base.a);
  vAdd = uFogColor * (1.0 - fog) + iEmission.rgb * max(fog, 0.5);
  vUV = aUV * iUV.xy + iUV.zw;
  gl_Position = uViewProj * w;
}
)";

// Untextured meshes, most of the world, read no texture at all: a lookup chosen by a
// uniform is still paid for on every pixel by the software rasteriser.
const char* kLitFs = R"(in vec4 vColor;
in vec3 vAdd;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb + vAdd, vColor.a); }
)";

const char* kLitTexturedFs = R"(in vec4 vColor;
in vec3 vAdd;
in vec2 vUV;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUV);
  fragColor = vec4(t.rgb * vColor.rgb + vAdd, t.a * vColor.a);
}
)";

// The sky as a coarse grid drawn behind everything: colours per vertex, and only
// where nothing else covered the screen.
const char* kSkyVs = R"(uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uFwd;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
const int kCols = 8;
const int kRows = 16;
void main() {
  int quad = gl_VertexID / 6, corner = gl_VertexID % 6;
  int cx = quad % kCols, cy = quad / kCols;
  const int dx[6] = int[6](0, 0, 1, 0, 1, 1);
  const int dy[6] = int[6](0, 1, 1, 0, 1, 0);
  vec2 p = vec2(float(cx + dx[corner]) / float(kCols), float(cy + dy[corner]) / float(kRows));
  p = p * 2.0 - 1.0;
  float y = normalize(uFwd + p.x * uRight + p.y * uUp).y;
  vColor = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.55))
                    : mix(uHorizon, uGround, pow(clamp(-y, 0.0, 1.0), 0.35));
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* kParticleVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kTexturedFs = R"(in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

const char* kUiVs = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The flat parts of UI pictures: their colour is in the vertices, no texture is read.
const char* kFlatFs = R"(in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// What each dialect needs ahead of the shared sources. GLSL ES has no default float
// precision in fragment shaders; high precision everywhere matches the desktop.
const char* header(ShaderSources::Dialect d) {
  switch (d) {
    case ShaderSources::Dialect::Es300:
      return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    case ShaderSources::Dialect::Core330:
      break;
  }
  return "#version 330 core\n";
}

}  // namespace

std::string ShaderSources::Vertex(Program p, Dialect d) {
  switch (p) {
    case Program::Lit:
    case Program::LitTextured:
      return std::string(header(d)) + kLitVs;
    case Program::Sky:
      return std::string(header(d)) + kSkyVs;
    case Program::Particle:
      return std::string(header(d)) + kParticleVs;
    case Program::Ui:
    case Program::UiFlat:
      break;
  }
  return std::string(header(d)) + kUiVs;
}

std::string ShaderSources::Fragment(Program p, Dialect d) {
  switch (p) {
    case Program::Lit:
      return std::string(header(d)) + kLitFs;
    case Program::LitTextured:
      return std::string(header(d)) + kLitTexturedFs;
    case Program::Sky:
      return std::string(header(d)) + kSkyFs;
    case Program::Particle:
    case Program::Ui:
      return std::string(header(d)) + kTexturedFs;
    case Program::UiFlat:
      break;
  }
  return std::string(header(d)) + kFlatFs;
}

}  // namespace engine
