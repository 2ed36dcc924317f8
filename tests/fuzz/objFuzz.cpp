// Feeds arbitrary bytes through the OBJ reader to the code that checks and
// triangulates what it hands over. The sanitizers catch any read or write
// outside a buffer; the checks below catch a model accepted in a shape the
// vertex buffer cannot take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mesh/objMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Mesh mesh;
    const std::string reason = meshFromObjText(reinterpret_cast<const char*>(data), size, mesh);
    if (!reason.empty()) {
        if (!mesh.vertices.empty())
            std::abort();
        return 0;
    }
    if (mesh.vertices.empty() || mesh.vertices.size() % 3 != 0)
        std::abort();
    // Centred and scaled: every corner lies inside the teapot's box diagonal.
    for (const MeshVertex& v : mesh.vertices) {
        const double r = std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] +
                                   v.position[2] * v.position[2]);
        const double n = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] +
                                   v.normal[2] * v.normal[2]);
        if (!(r <= teapotHalfDiagonal * 1.0001) || !(n == 0.0 || std::fabs(n - 1.0) < 1e-4) ||
            !std::isfinite(v.texCoord[0]) || !std::isfinite(v.texCoord[1]))
            std::abort();
    }
    return 0;
}
