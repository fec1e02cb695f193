/*
 * Turns a pair of shader sources into one linked GL program. Build fetches both texts, link
 * compiles and joins them, and the first step the driver refuses ends the chain with 0 and its log
 * in error. Each failure path deletes what was created before it.
 */
#include "engine/backends/gl/gl_shaders.h"

#include "engine/backends/gl/gl_api.h"

namespace engine {

namespace {

GLuint compile(GLenum type, const std::string& text, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const std::string& vs, const std::string& fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Shaders still attached are only marked here; GL frees them together with the program, so the
  // caller has just the program to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

unsigned GlShaders::Build(Program p, Dialect d, std::string& error) {
  return link(ShaderSources::Vertex(p, d), ShaderSources::Fragment(p, d), error);
}

}  // namespace engine
