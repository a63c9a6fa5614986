// Terrain stand-in: a flat patch with painted texture layers that answers the layer weights at a point.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

struct TerrainLayer {
    std::string name;
    std::shared_ptr<Texture2D> diffuseTexture;
};

// The terrain's size and its paint map: alphamapWidth x alphamapHeight cells, each with one weight per
// layer. A new map is painted fully with layer 0.
class TerrainData final : public Asset {
public:
    TerrainData() = default;

    // Content form: {"size": [200, 50, 200], "alphamapWidth": 64, "alphamapHeight": 64,
    //   "layers": [{"name": "Grass", "texture": "grass"}, {"name": "Rock"}],
    //   "weights": [..]}  (optional: alphamapHeight x alphamapWidth x layers numbers, row by row).
    static std::shared_ptr<TerrainData> FromJson(const nlohmann::json& json);

    // World size: x width, y height, z length.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s);
    int alphamapWidth() const { return alphamapWidth_; }
    int alphamapHeight() const { return alphamapHeight_; }
    int alphamapLayers() const { return static_cast<int>(layers_.size()); }
    // Both sizes in 1..4096; repaints the map with layer 0.
    void SetAlphamapResolution(int width, int height);
    const std::vector<TerrainLayer>& layers() const { return layers_; }
    // Repaints the map with layer 0.
    void SetLayers(std::vector<TerrainLayer> layers);

    // Weights at one cell; out-of-range cells or layers log a warning and read 0 / change nothing.
    float GetWeight(int x, int y, int layer) const;
    void SetWeight(int x, int y, int layer, float weight);
    // Weights of a block of cells, row by row, cell by cell, layer by layer; empty with a warning when
    // the block leaves the map.
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;

private:
    bool CellOk(int x, int y) const { return x >= 0 && y >= 0 && x < alphamapWidth_ && y < alphamapHeight_; }
    void Repaint();

    Vec3 size_{100, 30, 100};
    int alphamapWidth_ = 16;
    int alphamapHeight_ = 16;
    std::vector<TerrainLayer> layers_;
    std::vector<float> weights_;
};

// The terrain component: its patch starts at the object's position and extends over terrainData's size
// along +x and +z. The surface is flat at the object's height.
class Terrain final : public Component {
public:
    const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<TerrainData> d) { data_ = std::move(d); }
    Vec3 GetPosition() const;
    // Height of the surface above the terrain object: 0 everywhere on this flat patch.
    float SampleHeight(const Vec3& worldPosition) const;

    // The paint-map cell under a world position: column = (x - terrain x) / width x alphamapWidth and
    // row = (z - terrain z) / length x alphamapHeight, both truncated. A position outside the patch
    // answers for the nearest edge cell, so a point just off the terrain reads the surface at its border.
    void CellAt(const Vec3& worldPosition, int& column, int& row) const;
    // One weight per layer at that cell (empty without data).
    std::vector<float> SurfaceWeightsAt(const Vec3& worldPosition) const;
    // The layer with the largest weight there; ties keep the lower index; 0 when all are 0 (-1 without
    // data or layers).
    int DominantLayerAt(const Vec3& worldPosition) const;

    // The first terrain on an active object in the current world.
    static Terrain* activeTerrain();

private:
    std::shared_ptr<TerrainData> data_;
};

}  // namespace engine
