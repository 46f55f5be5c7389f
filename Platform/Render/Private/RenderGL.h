#pragma once

// GL 3.3 core entry points come straight from the system's GL dispatch library,
// which serves EGL and window contexts alike; no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
