#pragma once

// What an OBJ model costs: loading a 200 000-triangle model (read, parse,
// triangles and normals, buffer), per MB; and the program's frame with a
// model loaded against a bare loop drawing the same arrays, with the
// allocations per frame. Leaves the last model loaded.
void reportModelCost(int rounds, int frames, int warmup);
