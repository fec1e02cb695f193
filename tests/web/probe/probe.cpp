// A small browser program built by the same toolchain and page as the game: it prints
// its arguments, the preloaded data and the standard input it was given, builds the
// game's shader programs in WebGL 2, clears the canvas through the main loop and exits,
// so that a browser test can check
// each link of the chain from the console and the title. Standard input that starts
// with "exit N" makes it exit with N.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/render/shader_sources.h"

using engine::ShaderSources;

namespace {

int gFrames = 0;
int gExit = 0;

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
  }
  return ok ? s : 0;
}

// Whether the program links in this context, with the compiler's words when not.
bool builds(ShaderSources::Program p, std::string& error) {
  const auto es = ShaderSources::Dialect::Es300;
  GLuint v = compile(GL_VERTEX_SHADER, ShaderSources::Vertex(p, es), error);
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, ShaderSources::Fragment(p, es), error) : 0;
  if (!f) return false;
  GLuint prog = glCreateProgram();
  glAttachShader(prog, v);
  glAttachShader(prog, f);
  glLinkProgram(prog);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetProgramInfoLog(prog, sizeof log, nullptr, log);
    error = log;
  }
  return ok;
}

void frame() {
  glClearColor(0.2f, 0.6f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (++gFrames < 5) return;
  unsigned char px[4] = {0, 0, 0, 0};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  std::printf("probe: cleared to %d %d %d after %d frames\n", px[0], px[1], px[2], gFrames);
  emscripten_cancel_main_loop();
  std::exit(gExit);
}

}  // namespace

int main(int argc, char** argv) {
  std::string args;
  bool scriptOnStdin = false;
  for (int i = 1; i < argc; ++i) {
    args += std::string(i > 1 ? " " : "") + "[" + argv[i] + "]";
    std::string a = argv[i];
    if (a == "--script" && i + 1 < argc && std::string(argv[i + 1]) == "-") scriptOnStdin = true;
  }
  std::printf("probe: arguments %s\n", args.c_str());

  std::ifstream data("/data/probe.txt");
  std::string line;
  std::getline(data, line);
  std::printf("probe: data %s\n", data ? line.c_str() : "(missing)");

  if (scriptOnStdin) {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string first = text.substr(0, text.find('\n'));
    std::printf("probe: standard input %zu bytes, first line \"%s\"\n", text.size(), first.c_str());
    if (first.rfind("exit ", 0) == 0) gExit = std::atoi(first.c_str() + 5);
  }

  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
  if (ctx <= 0) {
    std::printf("probe: no WebGL 2 context (%d)\n", static_cast<int>(ctx));
    return 3;
  }
  emscripten_webgl_make_context_current(ctx);
  std::printf("probe: %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));

  using P = ShaderSources::Program;
  int refused = 0;
  for (P p : {P::Lit, P::LitTextured, P::Sky, P::Particle, P::Ui, P::UiFlat}) {
    std::string error;
    if (!builds(p, error)) {
      std::printf("probe: shader program %d refused: %s\n", static_cast<int>(p), error.c_str());
      ++refused;
    }
  }
  std::printf("probe: %d of 6 shader programs built\n", 6 - refused);
  if (refused) return 4;

  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
