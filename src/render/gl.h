#pragma once

// The one place the front end gets OpenGL from: GLEW's loader and declarations.
#include <GL/glew.h>
