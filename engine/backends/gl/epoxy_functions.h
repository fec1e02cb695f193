#pragma once
// The desktop's GL: libepoxy, which the desktop backend opens at run time with the first
// window, so a headless run neither loads nor relocates it. The drawing calls each GL
// function through epoxy's own dispatch pointer, as a linked libepoxy's would:
// glClear(mask) below is (*epoxy_glClear)(mask).
#include <epoxy/gl.h>

// Every GL function the GL drawing calls on the desktop. libepoxy keeps one dispatch pointer per
// function (epoxy_glClear...); the table holds where each of those lives.
// clang-format off
#define RR_GL_FUNCTIONS(X)                                                                      \
  X(epoxy_gl, ActiveTexture) X(epoxy_gl, AttachShader) X(epoxy_gl, BindBuffer)                  \
  X(epoxy_gl, BindTexture) X(epoxy_gl, BindVertexArray) X(epoxy_gl, BlendFunc)                  \
  X(epoxy_gl, BlendFuncSeparate) X(epoxy_gl, BufferData) X(epoxy_gl, Clear)                     \
  X(epoxy_gl, ClearColor) X(epoxy_gl, ClearDepth) X(epoxy_gl, ColorMask)                        \
  X(epoxy_gl, CompileShader) X(epoxy_gl, CreateProgram) X(epoxy_gl, CreateShader)               \
  X(epoxy_gl, CullFace) X(epoxy_gl, DeleteBuffers) X(epoxy_gl, DeleteProgram)                   \
  X(epoxy_gl, DeleteShader) X(epoxy_gl, DeleteTextures) X(epoxy_gl, DeleteVertexArrays)         \
  X(epoxy_gl, DepthFunc) X(epoxy_gl, DepthMask) X(epoxy_gl, Disable) X(epoxy_gl, DrawArrays)    \
  X(epoxy_gl, DrawElements) X(epoxy_gl, DrawElementsInstanced) X(epoxy_gl, Enable)              \
  X(epoxy_gl, EnableVertexAttribArray) X(epoxy_gl, FrontFace) X(epoxy_gl, GenBuffers)           \
  X(epoxy_gl, GenTextures) X(epoxy_gl, GenVertexArrays) X(epoxy_gl, GetError)                   \
  X(epoxy_gl, GetProgramInfoLog) X(epoxy_gl, GetProgramiv) X(epoxy_gl, GetShaderInfoLog)        \
  X(epoxy_gl, GetShaderiv) X(epoxy_gl, GetString) X(epoxy_gl, GetUniformLocation)               \
  X(epoxy_gl, LinkProgram) X(epoxy_gl, PixelStorei) X(epoxy_gl, ReadBuffer)                     \
  X(epoxy_gl, ReadPixels) X(epoxy_gl, Scissor) X(epoxy_gl, ShaderSource)                        \
  X(epoxy_gl, TexImage2D) X(epoxy_gl, TexParameteri) X(epoxy_gl, TexParameteriv)                \
  X(epoxy_gl, Uniform1i) X(epoxy_gl, Uniform2f) X(epoxy_gl, Uniform3f) X(epoxy_gl, Uniform4fv)  \
  X(epoxy_gl, UniformMatrix4fv) X(epoxy_gl, UseProgram) X(epoxy_gl, VertexAttribDivisor)        \
  X(epoxy_gl, VertexAttribPointer) X(epoxy_gl, Viewport) X(epoxy_, gl_version)             \
  X(epoxy_, is_desktop_gl)
// clang-format on

// A pointer typed by epoxy's own declaration of prefix##name.
#define RR_GL_POINTER(prefix, name) decltype(&::prefix##name) name = nullptr;

namespace engine {

// Where each of epoxy's dispatch pointers lives.
struct EpoxyFunctions {
  RR_GL_FUNCTIONS(RR_GL_POINTER)
};

// Set by the desktop backend once libepoxy is open, before anything is drawn.
inline const EpoxyFunctions* openedEpoxy = nullptr;

inline const EpoxyFunctions& epoxy() {
  return *openedEpoxy;
}

}  // namespace engine

// The names the backend calls, each on its dispatch pointer (epoxy's header makes them
// macros for its own pointers, which a program that does not link libepoxy cannot reach).
#define RR_GL_CALL(name) (*::engine::epoxy().name)
#undef glActiveTexture
#define glActiveTexture RR_GL_CALL(ActiveTexture)
#undef glAttachShader
#define glAttachShader RR_GL_CALL(AttachShader)
#undef glBindBuffer
#define glBindBuffer RR_GL_CALL(BindBuffer)
#undef glBindTexture
#define glBindTexture RR_GL_CALL(BindTexture)
#undef glBindVertexArray
#define glBindVertexArray RR_GL_CALL(BindVertexArray)
#undef glBlendFunc
#define glBlendFunc RR_GL_CALL(BlendFunc)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate RR_GL_CALL(BlendFuncSeparate)
#undef glBufferData
#define glBufferData RR_GL_CALL(BufferData)
#undef glClear
#define glClear RR_GL_CALL(Clear)
#undef glClearColor
#define glClearColor RR_GL_CALL(ClearColor)
#undef glClearDepth
#define glClearDepth RR_GL_CALL(ClearDepth)
#undef glColorMask
#define glColorMask RR_GL_CALL(ColorMask)
#undef glCompileShader
#define glCompileShader RR_GL_CALL(CompileShader)
#undef glCreateProgram
#define glCreateProgram RR_GL_CALL(CreateProgram)
#undef glCreateShader
#define glCreateShader RR_GL_CALL(CreateShader)
#undef glCullFace
#define glCullFace RR_GL_CALL(CullFace)
#undef glDeleteBuffers
#define glDeleteBuffers RR_GL_CALL(DeleteBuffers)
#undef glDeleteProgram
#define glDeleteProgram RR_GL_CALL(DeleteProgram)
#undef glDeleteShader
#define glDeleteShader RR_GL_CALL(DeleteShader)
#undef glDeleteTextures
#define glDeleteTextures RR_GL_CALL(DeleteTextures)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays RR_GL_CALL(DeleteVertexArrays)
#undef glDepthFunc
#define glDepthFunc RR_GL_CALL(DepthFunc)
#undef glDepthMask
#define glDepthMask RR_GL_CALL(DepthMask)
#undef glDisable
#define glDisable RR_GL_CALL(Disable)
#undef glDrawArrays
#define glDrawArrays RR_GL_CALL(DrawArrays)
#undef glDrawElements
#define glDrawElements RR_GL_CALL(DrawElements)
#undef glDrawElementsInstanced
#define glDrawElementsInstanced RR_GL_CALL(DrawElementsInstanced)
#undef glEnable
#define glEnable RR_GL_CALL(Enable)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray RR_GL_CALL(EnableVertexAttribArray)
#undef glFrontFace
#define glFrontFace RR_GL_CALL(FrontFace)
#undef glGenBuffers
#define glGenBuffers RR_GL_CALL(GenBuffers)
#undef glGenTextures
#define glGenTextures RR_GL_CALL(GenTextures)
#undef glGenVertexArrays
#define glGenVertexArrays RR_GL_CALL(GenVertexArrays)
#undef glGetError
#define glGetError RR_GL_CALL(GetError)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog RR_GL_CALL(GetProgramInfoLog)
#undef glGetProgramiv
#define glGetProgramiv RR_GL_CALL(GetProgramiv)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog RR_GL_CALL(GetShaderInfoLog)
#undef glGetShaderiv
#define glGetShaderiv RR_GL_CALL(GetShaderiv)
#undef glGetString
#define glGetString RR_GL_CALL(GetString)
#undef glGetUniformLocation
#define glGetUniformLocation RR_GL_CALL(GetUniformLocation)
#undef glLinkProgram
#define glLinkProgram RR_GL_CALL(LinkProgram)
#undef glPixelStorei
#define glPixelStorei RR_GL_CALL(PixelStorei)
#undef glReadBuffer
#define glReadBuffer RR_GL_CALL(ReadBuffer)
#undef glReadPixels
#define glReadPixels RR_GL_CALL(ReadPixels)
#undef glScissor
#define glScissor RR_GL_CALL(Scissor)
#undef glShaderSource
#define glShaderSource RR_GL_CALL(ShaderSource)
#undef glTexImage2D
#define glTexImage2D RR_GL_CALL(TexImage2D)
#undef glTexParameteri
#define glTexParameteri RR_GL_CALL(TexParameteri)
#undef glTexParameteriv
#define glTexParameteriv RR_GL_CALL(TexParameteriv)
#undef glUniform1i
#define glUniform1i RR_GL_CALL(Uniform1i)
#undef glUniform2f
#define glUniform2f RR_GL_CALL(Uniform2f)
#undef glUniform3f
#define glUniform3f RR_GL_CALL(Uniform3f)
#undef glUniform4fv
#define glUniform4fv RR_GL_CALL(Uniform4fv)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv RR_GL_CALL(UniformMatrix4fv)
#undef glUseProgram
#define glUseProgram RR_GL_CALL(UseProgram)
#undef glVertexAttribDivisor
#define glVertexAttribDivisor RR_GL_CALL(VertexAttribDivisor)
#undef glVertexAttribPointer
#define glVertexAttribPointer RR_GL_CALL(VertexAttribPointer)
#undef glViewport
#define glViewport RR_GL_CALL(Viewport)
