#pragma once

// The one place the front end gets OpenGL from: GLEW's loader and declarations on the desktop,
// GL ES 3.0 (WebGL 2) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
// Each entry point timed for the benchmark harness; see there.
#include "render/gl_timed.h"
