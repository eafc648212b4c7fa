// A mesh: triangles with positions and normals, kept on the CPU so that it can be built,
// inspected and tested without a graphics context. The renderer uploads it the first time
// it is drawn (and again after MarkChanged). Meshes are shared assets: the primitives are
// built once and cached, so every box in a level refers to one Mesh.
//
// Primitive sizes follow the usual component-engine conventions, so level data and rigs
// written against them keep their proportions:
//   Box       1 x 1 x 1 cube centred on the origin (flat faces)
//   Sphere    diameter 1
//   Capsule   height 2, radius 0.5, along Y
//   Cylinder  height 2, radius 0.5, along Y
//   Disc      a coin: radius 0.5, thickness 0.1, its faces looking along +Z / -Z
//   Plane     10 x 10 in XZ, facing up
//   Quad      1 x 1 in XY, facing -Z (toward a default camera)
//   Cone      height 1 (base at y 0, tip at y 1), base radius 0.5
//   Torus     ring radius 0.4, tube radius 0.1, lying in XZ
#pragma once

#include "engine/core/Math.h"

#include "engine/core/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;
using MeshRef = std::shared_ptr<Mesh>;


class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      // one per position, unit length
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside (right-handed)

    // A mesh from raw data; normals are computed (flat, per face) when `normals` is empty.
    static MeshRef Create(std::string name, std::vector<Vec3> positions, std::vector<uint32_t> indices,
                          std::vector<Vec3> normals = {});

    // Cached primitives (one instance each for the life of the program).
    static MeshRef Box();
    static MeshRef Sphere();
    static MeshRef Capsule();
    static MeshRef Cylinder();
    static MeshRef Disc();
    static MeshRef Plane();
    static MeshRef Quad();
    static MeshRef Cone();
    static MeshRef Torus();
    // A faceted sphere (flat faces): rocks, bushes, low-poly props.
    static MeshRef Icosphere();

    // A coarser stand-in drawn into the shadow map (soft shadows hide the facets); the round
    // primitives carry one. Null: the mesh itself casts.
    MeshRef shadowMesh;

    // Coarser stand-ins for when the mesh spans few pixels, finest first: `mesh` is drawn
    // while the object's bounding sphere is under `belowPixels` in radius on screen (the
    // coarsest that applies). The round primitives carry them.
    struct Lod {
        MeshRef mesh;
        float belowPixels = 0.0f;
    };
    std::vector<Lod> lods;
    // What to draw for an object of `pixelRadius` on screen: `self` or one of its stand-ins.
    static const MeshRef& ForPixels(const MeshRef& self, float pixelRadius);

    int vertexCount() const { return int(positions.size()); }
    int triangleCount() const { return int(indices.size() / 3); }
    const Bounds& bounds() const { return bounds_; }

    // Flat normals: every triangle gets its own vertices (the faceted low-poly look).
    void RecalculateFlatNormals();
    void RecalculateBounds();
    // Call after editing positions, normals or indices so the renderer uploads again.
    void MarkChanged();

    // Identifies the mesh (and its content version) to the renderer's GPU cache.
    uint64_t uid() const { return uid_; }
    uint64_t version() const { return version_; }

    Mesh();

private:
    Bounds bounds_;
    uint64_t uid_;
    uint64_t version_ = 1;
};

}  // namespace engine
