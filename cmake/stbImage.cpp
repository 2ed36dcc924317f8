// stb_image's code, for a system that ships only its header (vcpkg, MSYS2),
// and for the Windows build's libstb (cmake/stb). Debian's libstb brings it
// compiled, and then this file is not built.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
