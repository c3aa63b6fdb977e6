#pragma once

// The one place the front end gets OpenGL from: GLEW's loader and declarations.
#include <GL/glew.h>
// Each entry point timed for the benchmark harness; see there.
#include "render/gl_timed.h"
