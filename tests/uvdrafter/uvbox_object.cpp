/*
 * Builds the cube in memory in a fixed order: points, then polygons, then the vertex maps, whose
 * entries name points and polygons by index. Adding points or polygons in another order would
 * attach the UVs to the wrong corners.
 */
#include "uvbox_object.h"

#include "fixtures.h"

#include <array>

namespace uvtest {

lwsim::lwo::Mesh uvboxObject() {
    using namespace fixtures;
    Mesh mesh;
    mesh.format = "LWO2";
    Layer &l = addLayer(mesh, 0);
    l.name = "Box";
    const float corner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (float y : {-0.5f, 0.5f})
        for (const auto &c : corner) addPoint(l, c[0], y, c[1]);
    // Points 0-3: the bottom ring, 4-7: the top ring.
    for (uint32_t i = 0; i < 4; ++i) addPolygon(mesh, l, {i, (i + 1) % 4, 4 + (i + 1) % 4, 4 + i}, "Sides");
    const size_t top = addPolygon(mesh, l, {4, 5, 6, 7}, "Caps");
    const size_t bottom = addPolygon(mesh, l, {3, 2, 1, 0}, "Caps");

    // Gives points 0 to 3, and 4 to 7 above them, u = 0, 0.25, 0.5 and 0.75.
    VertexMap &texture = addMap(l, "Texture", false);
    for (uint32_t i = 0; i < 4; ++i) {
        texture.add(i, 0, std::array<float, 2>{float(i) / 4, 0.05f});
        texture.add(4 + i, 0, std::array<float, 2>{float(i) / 4, 0.45f});
    }
    // Polygon 3 is the side {3, 0, 4, 7}, so only its points 0 and 4 need other values.
    VertexMap &seams = addMap(l, "Texture", true);
    // The last side closes the belt at u = 1 instead of going back to u = 0.
    seams.add(0, 3, std::array<float, 2>{1.0f, 0.05f});
    seams.add(4, 3, std::array<float, 2>{1.0f, 0.45f});
    const float square[4][2] = {{0.05f, 0.55f}, {0.45f, 0.55f}, {0.45f, 0.95f}, {0.05f, 0.95f}};
    for (uint32_t i = 0; i < 4; ++i) {
        seams.add(4 + i, uint32_t(top), std::array<float, 2>{square[i][0], square[i][1]});
        // 3 - i follows the bottom cap's own vertex order; the 0.5 sets its square to the right of
        // the top's.
        seams.add(3 - i, uint32_t(bottom), std::array<float, 2>{square[i][0] + 0.5f, square[i][1]});
    }

    VertexMap &decal = addMap(l, "Decal", false);
    // Stretches the top cap's square to 0.1 to 0.9 on both axes.
    for (uint32_t i = 0; i < 4; ++i) decal.add(4 + i, 0, std::array<float, 2>{square[i][0] * 2, (square[i][1] - 0.5f) * 2});
    finish(mesh);
    return mesh;
}

}  // namespace uvtest
