/*
 * Swaps each listed GL function name for an object that makes the same call through glTimed, so
 * that its duration can be added to GlClock. The first half captures the entry points in small
 * functions while the names still mean what the GL header says; GlEntry wraps such a function, and
 * the macros at the end give the wrapped objects the usual names. That order must hold: a capture
 * placed after its macro would refer back to the wrapper and not to GL. Calls are written as with
 * the plain header, and nothing here keeps state except the clock itself.
 */
#pragma once

// Every GL entry point the front end calls goes through glTimed (gl_clock.h), so that the
// harness can tell the driver's time from ours. Included at the end of gl.h only.

#include "render/gl_clock.h"

namespace render {

// The entry points as GLEW (or the platform's GL header) declares them, taken before the
// names are redefined below.
namespace gl_entry {
// A function and not a stored copy, because GLEW keeps this entry point in a pointer variable that
// is filled only when GLEW is initialised. A copy taken at program start would stay null; reading
// the variable on each call sees the loaded address. The `auto` result saves spelling out GLEW's
// pointer types.
inline auto ActiveTexture() { return glActiveTexture; }
inline auto AttachShader() { return glAttachShader; }
inline auto BindBuffer() { return glBindBuffer; }
inline auto BindFramebuffer() { return glBindFramebuffer; }
inline auto BindRenderbuffer() { return glBindRenderbuffer; }
inline auto BindTexture() { return glBindTexture; }
inline auto BindVertexArray() { return glBindVertexArray; }
inline auto BlendFunc() { return glBlendFunc; }
inline auto BlitFramebuffer() { return glBlitFramebuffer; }
inline auto BufferData() { return glBufferData; }
inline auto BufferSubData() { return glBufferSubData; }
// GLEW declares the oldest GL functions, this one among them, as ordinary linked functions, as the
// GL ES header does for all of its own. `auto` turns the function into a pointer, so both kinds
// look the same to GlEntry.
inline auto Clear() { return glClear; }
inline auto ClearColor() { return glClearColor; }
inline auto CompileShader() { return glCompileShader; }
inline auto CreateProgram() { return glCreateProgram; }
inline auto CreateShader() { return glCreateShader; }
inline auto CullFace() { return glCullFace; }
inline auto DeleteBuffers() { return glDeleteBuffers; }
inline auto DeleteFramebuffers() { return glDeleteFramebuffers; }
inline auto DeleteProgram() { return glDeleteProgram; }
inline auto DeleteRenderbuffers() { return glDeleteRenderbuffers; }
inline auto DeleteShader() { return glDeleteShader; }
inline auto DeleteTextures() { return glDeleteTextures; }
inline auto DeleteVertexArrays() { return glDeleteVertexArrays; }
inline auto DepthFunc() { return glDepthFunc; }
inline auto DepthMask() { return glDepthMask; }
inline auto Disable() { return glDisable; }
inline auto DrawArrays() { return glDrawArrays; }
inline auto DrawBuffers() { return glDrawBuffers; }
// What gets timed for a draw is the call on the CPU. A driver may only queue the work and let the
// GPU run it later, so the seconds are not the GPU's drawing time.
inline auto DrawElementsInstanced() { return glDrawElementsInstanced; }
inline auto Enable() { return glEnable; }
inline auto EnableVertexAttribArray() { return glEnableVertexAttribArray; }
inline auto FramebufferRenderbuffer() { return glFramebufferRenderbuffer; }
inline auto FramebufferTexture2D() { return glFramebufferTexture2D; }
inline auto FrontFace() { return glFrontFace; }
inline auto GenBuffers() { return glGenBuffers; }
inline auto GenFramebuffers() { return glGenFramebuffers; }
inline auto GenRenderbuffers() { return glGenRenderbuffers; }
inline auto GenTextures() { return glGenTextures; }
inline auto GenVertexArrays() { return glGenVertexArrays; }
inline auto GetError() { return glGetError; }
inline auto GetIntegerv() { return glGetIntegerv; }
inline auto GetProgramInfoLog() { return glGetProgramInfoLog; }
inline auto GetProgramiv() { return glGetProgramiv; }
inline auto GetShaderInfoLog() { return glGetShaderInfoLog; }
inline auto GetShaderiv() { return glGetShaderiv; }
inline auto GetString() { return glGetString; }
inline auto GetUniformLocation() { return glGetUniformLocation; }
inline auto LinkProgram() { return glLinkProgram; }
inline auto PixelStorei() { return glPixelStorei; }
inline auto PolygonOffset() { return glPolygonOffset; }
inline auto ReadBuffer() { return glReadBuffer; }
// Reading into client memory waits until the GPU has finished the drawing it depends on, so the
// time of this call can include that wait as well as the copy.
inline auto ReadPixels() { return glReadPixels; }
inline auto RenderbufferStorageMultisample() { return glRenderbufferStorageMultisample; }
inline auto ShaderSource() { return glShaderSource; }
inline auto TexImage2D() { return glTexImage2D; }
inline auto TexParameteri() { return glTexParameteri; }
inline auto Uniform1f() { return glUniform1f; }
inline auto Uniform1i() { return glUniform1i; }
inline auto Uniform2f() { return glUniform2f; }
inline auto Uniform3f() { return glUniform3f; }
inline auto UniformMatrix4fv() { return glUniformMatrix4fv; }
inline auto UseProgram() { return glUseProgram; }
inline auto VertexAttribDivisor() { return glVertexAttribDivisor; }
inline auto VertexAttribPointer() { return glVertexAttribPointer; }
inline auto Viewport() { return glViewport; }
}  // namespace gl_entry

/// Stands for an entry point: called, it is timed; tested, it says whether the entry point
/// was loaded.
template <auto Entry>
struct GlEntry {
  // Arguments are deduced by value and keep the caller's types until glTimed makes the real call.
  // A plain 0 or NULL for a pointer parameter therefore arrives as an integer variable and does
  // not compile; pass nullptr or a cast pointer. A braced list cannot be deduced either.
  template <class... A>
  decltype(auto) operator()(A... a) const {
    // Entry() runs before glTimed starts its clock, so fetching the pointer is not counted. With
    // the clock on, calls of 0.0001 s and 0.0003 s raise GlClock::seconds by 0.0004. The pointer
    // is not tested here, so an entry point that may be absent has to be tested by the caller
    // first.
    return glTimed(Entry(), a...);
  }
  // Being explicit, it serves `if (glName)` and `!glName` but does not let the object slip into
  // arithmetic or integer arguments. Comparing the name with nullptr does not compile. For an
  // ordinary linked function the answer is always true.
  explicit operator bool() const { return Entry() != nullptr; }
};

}  // namespace render

#undef glActiveTexture
// The macro has no parameter list: the name becomes a temporary object and the caller's own
// parentheses call it, so `glActiveTexture(unit)` turns into `GlEntry<...>{}(unit)`. The #undef is
// needed because GLEW already defines this name as a macro. The leading `::` lets the name work
// inside any namespace.
#define glActiveTexture ::render::GlEntry<::render::gl_entry::ActiveTexture>{}
#undef glAttachShader
#define glAttachShader ::render::GlEntry<::render::gl_entry::AttachShader>{}
#undef glBindBuffer
#define glBindBuffer ::render::GlEntry<::render::gl_entry::BindBuffer>{}
#undef glBindFramebuffer
#define glBindFramebuffer ::render::GlEntry<::render::gl_entry::BindFramebuffer>{}
#undef glBindRenderbuffer
#define glBindRenderbuffer ::render::GlEntry<::render::gl_entry::BindRenderbuffer>{}
#undef glBindTexture
#define glBindTexture ::render::GlEntry<::render::gl_entry::BindTexture>{}
#undef glBindVertexArray
#define glBindVertexArray ::render::GlEntry<::render::gl_entry::BindVertexArray>{}
#undef glBlendFunc
#define glBlendFunc ::render::GlEntry<::render::gl_entry::BlendFunc>{}
#undef glBlitFramebuffer
#define glBlitFramebuffer ::render::GlEntry<::render::gl_entry::BlitFramebuffer>{}
#undef glBufferData
#define glBufferData ::render::GlEntry<::render::gl_entry::BufferData>{}
#undef glBufferSubData
#define glBufferSubData ::render::GlEntry<::render::gl_entry::BufferSubData>{}
#undef glClear
// Under GLEW this name is a real function and not a macro, so the #undef has no effect and the
// macro simply hides the declaration. A GL header first included after this point would have its
// own declarations rewritten by these macros, so it has to come earlier.
#define glClear ::render::GlEntry<::render::gl_entry::Clear>{}
#undef glClearColor
// Macros match whole names, so the one for glClear leaves glClearColor alone and each needs its
// own pair of lines.
#define glClearColor ::render::GlEntry<::render::gl_entry::ClearColor>{}
#undef glCompileShader
#define glCompileShader ::render::GlEntry<::render::gl_entry::CompileShader>{}
#undef glCreateProgram
#define glCreateProgram ::render::GlEntry<::render::gl_entry::CreateProgram>{}
#undef glCreateShader
#define glCreateShader ::render::GlEntry<::render::gl_entry::CreateShader>{}
#undef glCullFace
#define glCullFace ::render::GlEntry<::render::gl_entry::CullFace>{}
#undef glDeleteBuffers
#define glDeleteBuffers ::render::GlEntry<::render::gl_entry::DeleteBuffers>{}
#undef glDeleteFramebuffers
#define glDeleteFramebuffers ::render::GlEntry<::render::gl_entry::DeleteFramebuffers>{}
#undef glDeleteProgram
#define glDeleteProgram ::render::GlEntry<::render::gl_entry::DeleteProgram>{}
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers ::render::GlEntry<::render::gl_entry::DeleteRenderbuffers>{}
#undef glDeleteShader
#define glDeleteShader ::render::GlEntry<::render::gl_entry::DeleteShader>{}
#undef glDeleteTextures
#define glDeleteTextures ::render::GlEntry<::render::gl_entry::DeleteTextures>{}
#undef glDeleteVertexArrays
#define glDeleteVertexArrays ::render::GlEntry<::render::gl_entry::DeleteVertexArrays>{}
#undef glDepthFunc
#define glDepthFunc ::render::GlEntry<::render::gl_entry::DepthFunc>{}
#undef glDepthMask
#define glDepthMask ::render::GlEntry<::render::gl_entry::DepthMask>{}
#undef glDisable
#define glDisable ::render::GlEntry<::render::gl_entry::Disable>{}
#undef glDrawArrays
#define glDrawArrays ::render::GlEntry<::render::gl_entry::DrawArrays>{}
#undef glDrawBuffers
#define glDrawBuffers ::render::GlEntry<::render::gl_entry::DrawBuffers>{}
#undef glDrawElementsInstanced
#define glDrawElementsInstanced ::render::GlEntry<::render::gl_entry::DrawElementsInstanced>{}
#undef glEnable
#define glEnable ::render::GlEntry<::render::gl_entry::Enable>{}
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray ::render::GlEntry<::render::gl_entry::EnableVertexAttribArray>{}
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer ::render::GlEntry<::render::gl_entry::FramebufferRenderbuffer>{}
#undef glFramebufferTexture2D
#define glFramebufferTexture2D ::render::GlEntry<::render::gl_entry::FramebufferTexture2D>{}
#undef glFrontFace
#define glFrontFace ::render::GlEntry<::render::gl_entry::FrontFace>{}
#undef glGenBuffers
#define glGenBuffers ::render::GlEntry<::render::gl_entry::GenBuffers>{}
#undef glGenFramebuffers
#define glGenFramebuffers ::render::GlEntry<::render::gl_entry::GenFramebuffers>{}
#undef glGenRenderbuffers
#define glGenRenderbuffers ::render::GlEntry<::render::gl_entry::GenRenderbuffers>{}
#undef glGenTextures
#define glGenTextures ::render::GlEntry<::render::gl_entry::GenTextures>{}
#undef glGenVertexArrays
#define glGenVertexArrays ::render::GlEntry<::render::gl_entry::GenVertexArrays>{}
#undef glGetError
// The result passes back unchanged through two `decltype(auto)` returns, so loops that compare it
// with GL_NO_ERROR work as before. With no arguments the pack is empty and glTimed receives the
// pointer alone.
#define glGetError ::render::GlEntry<::render::gl_entry::GetError>{}
#undef glGetIntegerv
#define glGetIntegerv ::render::GlEntry<::render::gl_entry::GetIntegerv>{}
#undef glGetProgramInfoLog
#define glGetProgramInfoLog ::render::GlEntry<::render::gl_entry::GetProgramInfoLog>{}
#undef glGetProgramiv
#define glGetProgramiv ::render::GlEntry<::render::gl_entry::GetProgramiv>{}
#undef glGetShaderInfoLog
#define glGetShaderInfoLog ::render::GlEntry<::render::gl_entry::GetShaderInfoLog>{}
#undef glGetShaderiv
#define glGetShaderiv ::render::GlEntry<::render::gl_entry::GetShaderiv>{}
#undef glGetString
#define glGetString ::render::GlEntry<::render::gl_entry::GetString>{}
#undef glGetUniformLocation
#define glGetUniformLocation ::render::GlEntry<::render::gl_entry::GetUniformLocation>{}
#undef glLinkProgram
#define glLinkProgram ::render::GlEntry<::render::gl_entry::LinkProgram>{}
#undef glPixelStorei
#define glPixelStorei ::render::GlEntry<::render::gl_entry::PixelStorei>{}
#undef glPolygonOffset
#define glPolygonOffset ::render::GlEntry<::render::gl_entry::PolygonOffset>{}
#undef glReadBuffer
#define glReadBuffer ::render::GlEntry<::render::gl_entry::ReadBuffer>{}
#undef glReadPixels
#define glReadPixels ::render::GlEntry<::render::gl_entry::ReadPixels>{}
#undef glRenderbufferStorageMultisample
#define glRenderbufferStorageMultisample ::render::GlEntry<::render::gl_entry::RenderbufferStorageMultisample>{}
#undef glShaderSource
#define glShaderSource ::render::GlEntry<::render::gl_entry::ShaderSource>{}
#undef glTexImage2D
#define glTexImage2D ::render::GlEntry<::render::gl_entry::TexImage2D>{}
#undef glTexParameteri
#define glTexParameteri ::render::GlEntry<::render::gl_entry::TexParameteri>{}
#undef glUniform1f
// Number types still convert as in a direct call, only later: `glUniform1f(location, 1)` carries
// an int as far as glTimed, where the call through the pointer makes it 1.0f.
#define glUniform1f ::render::GlEntry<::render::gl_entry::Uniform1f>{}
#undef glUniform1i
#define glUniform1i ::render::GlEntry<::render::gl_entry::Uniform1i>{}
#undef glUniform2f
#define glUniform2f ::render::GlEntry<::render::gl_entry::Uniform2f>{}
#undef glUniform3f
#define glUniform3f ::render::GlEntry<::render::gl_entry::Uniform3f>{}
#undef glUniformMatrix4fv
#define glUniformMatrix4fv ::render::GlEntry<::render::gl_entry::UniformMatrix4fv>{}
#undef glUseProgram
#define glUseProgram ::render::GlEntry<::render::gl_entry::UseProgram>{}
#undef glVertexAttribDivisor
#define glVertexAttribDivisor ::render::GlEntry<::render::gl_entry::VertexAttribDivisor>{}
#undef glVertexAttribPointer
#define glVertexAttribPointer ::render::GlEntry<::render::gl_entry::VertexAttribPointer>{}
#undef glViewport
// A GL function missing from this list still works, but goes straight to the driver and its time
// counts as ours. Adding one takes a capture in gl_entry and an #undef with a #define here. Where
// a raw function pointer is wanted, take it from gl_entry, since GlEntry does not convert to one.
#define glViewport ::render::GlEntry<::render::gl_entry::Viewport>{}
