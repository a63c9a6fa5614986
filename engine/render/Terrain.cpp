// Terrain stand-in: paint-map storage, content decoding and the weights under a world position.
#include "engine/render/Terrain.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/StrictJsonFields.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

namespace {
// Stores per-cell layer weights for a terrain and reads them back by cell, by block or by world
// position. TerrainData keeps all weights in one flat array, row by row, with the layers of a cell
// side by side; its length must stay width * height * layers, so changing the resolution or the
// layers rebuilds it through Repaint. Terrain turns a world position into a cell with CellAt,
// fetches that cell's weights and picks the strongest layer. Bad arguments are refused with a
// warning and leave the data as it was.
constexpr int kMaxAlphamap = 4096;
}

void TerrainData::SetSize(const Vec3& s) {
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    // The sum catches infinities. A height of 0 is allowed, but x and z are divisors in CellAt and
    // must be positive.
    if (!(s.x > 0.0f && s.z > 0.0f && s.y >= 0.0f) || !std::isfinite(s.x + s.y + s.z)) {
        Log::Warning(Str("TerrainData: size ", s, " refused."));
        return;
    }
    size_ = s;
}

void TerrainData::SetAlphamapResolution(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxAlphamap || height > kMaxAlphamap) {
        Log::Warning(Str("TerrainData: alphamap resolution ", width, " x ", height, " refused."));
        return;
    }
    alphamapWidth_ = width;
    alphamapHeight_ = height;
    // The old weights do not fit the new layout, so painted values are lost here.
    Repaint();
}

void TerrainData::SetLayers(std::vector<TerrainLayer> layers) {
    layers_ = std::move(layers);
    Repaint();
}

// Resets the map so that layer 0 covers every cell with weight 1 and the others have 0. Without
// layers the array is empty.
void TerrainData::Repaint() {
    const std::size_t n = layers_.size();
    weights_.assign(static_cast<std::size_t>(alphamapWidth_) * alphamapHeight_ * n, 0.0f);
    if (n == 0) return;
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(alphamapWidth_) * alphamapHeight_; ++cell) {
        weights_[cell * n] = 1.0f;
    }
}

float TerrainData::GetWeight(int x, int y, int layer) const {
    if (!CellOk(x, y) || layer < 0 || layer >= alphamapLayers()) {
        Log::Warning(Str("TerrainData: cell (", x, ", ", y, ") layer ", layer, " is outside the map."));
        return 0.0f;
    }
    // With 16 columns and 3 layers, cell (2, 1) layer 1 is at (1 * 16 + 2) * 3 + 1 = 55.
    return weights_[(static_cast<std::size_t>(y) * alphamapWidth_ + x) * layers_.size() + layer];
}

// Clamps into [0, 1] and changes this one layer only. The cell's other weights are not rescaled,
// so keeping their sum at 1 is up to the caller.
void TerrainData::SetWeight(int x, int y, int layer, float weight) {
    if (!CellOk(x, y) || layer < 0 || layer >= alphamapLayers() || !std::isfinite(weight)) {
        Log::Warning(
            Str("TerrainData: cell (", x, ", ", y, ") layer ", layer, " weight ", weight, " refused."));
        return;
    }
    weights_[(static_cast<std::size_t>(y) * alphamapWidth_ + x) * layers_.size() + layer] =
        Mathf::Clamp01(weight);
}

// Returns the block in the storage order of the map itself. Checking the first and last cell is
// enough, because the block is a rectangle.
std::vector<float> TerrainData::GetAlphamaps(int x, int y, int width, int height) const {
    if (width < 1 || height < 1 || !CellOk(x, y) || !CellOk(x + width - 1, y + height - 1)) {
        Log::Warning(
            Str("TerrainData: block at (", x, ", ", y, ") of ", width, " x ", height, " leaves the map."));
        return {};
    }
    const std::size_t n = layers_.size();
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(width) * height * n);
    for (int row = y; row < y + height; ++row) {
        // The cells of one row are contiguous, so each row is copied as a single run of width * n
        // floats.
        const std::size_t begin = (static_cast<std::size_t>(row) * alphamapWidth_ + x) * n;
        out.insert(out.end(), weights_.begin() + static_cast<long>(begin),
                   weights_.begin() + static_cast<long>(begin + width * n));
    }
    return out;
}

// Validates size, resolution, layers and weights before writing to the result, so any failure
// returns null.
std::shared_ptr<TerrainData> TerrainData::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Terrain data");
    auto d = std::make_shared<TerrainData>();
    const Vec3 size = f.Vector3("size", d->size_);
    const int w = f.Int("alphamapWidth", 16);
    const int h = f.Int("alphamapHeight", 16);
    if (f.ok() && !(size.x > 0.0f && size.z > 0.0f && size.y >= 0.0f)) f.Fail("size must be positive");
    if (f.ok() && (w < 1 || h < 1 || w > kMaxAlphamap || h > kMaxAlphamap))
        f.Fail("alphamap resolution is out of range");
    std::vector<TerrainLayer> layers;
    // Runs parallel to layers; the textures are loaded only once the whole document has been
    // accepted.
    std::vector<std::string> textures;
    if (const nlohmann::json* lj = f.Array("layers")) {
        for (const nlohmann::json& l : *lj) {
            detail::StrictJsonFields lf(l, "layer");
            TerrainLayer layer;
            layer.name = lf.String("name");
            textures.push_back(lf.String("texture"));
            f.Absorb(lf);
            layers.push_back(std::move(layer));
        }
    }
    const nlohmann::json* weights = f.Array("weights");
    // A 16 x 16 map with 2 layers needs exactly 512 weights. Leaving the weights out is allowed
    // and keeps the map Repaint makes.
    const std::size_t expected = static_cast<std::size_t>(w) * h * layers.size();
    if (f.ok() && weights && weights->size() != expected) {
        f.Fail(Str("has ", weights->size(), " weights where ", expected, " are needed"));
    }
    if (f.ok() && weights) {
        for (const nlohmann::json& v : *weights) {
            // The type test comes first because get<double> throws on a value that is not a
            // number.
            if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= 1.0)) {
                f.Fail("has a weight that is not a number in [0, 1]");
                break;
            }
        }
    }
    if (!f.Report()) return nullptr;
    d->size_ = size;
    d->alphamapWidth_ = w;
    d->alphamapHeight_ = h;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!textures[i].empty()) layers[i].diffuseTexture = Texture2D::Load(textures[i]);
    }
    // Must follow the resolution, from which Repaint sizes the array, and precede the weight copy,
    // which Repaint would overwrite.
    d->SetLayers(std::move(layers));
    if (weights) {
        for (std::size_t i = 0; i < weights->size(); ++i) d->weights_[i] = (*weights)[i].get<float>();
    }
    return d;
}

Vec3 Terrain::GetPosition() const {
    return transform()->position();
}

float Terrain::SampleHeight(const Vec3& /*worldPosition*/) const {
    return 0.0f;
}

// Gives cell (0, 0) when there is no data. Positions off the terrain get the nearest edge cell.
void Terrain::CellAt(const Vec3& worldPosition, int& column, int& row) const {
    column = row = 0;
    if (!data_) return;
    const Vec3 origin = GetPosition();
    const Vec3& size = data_->size();
    // On a terrain 100 wide starting at x = 0 with 16 columns, x = 30 gives 4.8 and so column 4; x
    // = 100 gives 16, which is clamped to 15.
    const float fx = (worldPosition.x - origin.x) / size.x * static_cast<float>(data_->alphamapWidth());
    const float fz = (worldPosition.z - origin.z) / size.z * static_cast<float>(data_->alphamapHeight());
    // Truncate toward zero as the paint-map read does, then keep the cell on the map.
    const int c = std::isfinite(fx) ? static_cast<int>(Mathf::Clamp(fx, -1.0f, 1e9f)) : 0;
    // Clamped before the cast, since converting a float outside int's range is undefined behavior.
    // A non-finite value takes cell 0.
    const int r = std::isfinite(fz) ? static_cast<int>(Mathf::Clamp(fz, -1.0f, 1e9f)) : 0;
    column = Mathf::Clamp(c, 0, data_->alphamapWidth() - 1);
    row = Mathf::Clamp(r, 0, data_->alphamapHeight() - 1);
}

// One weight per layer, in layer order; empty without data or without layers.
std::vector<float> Terrain::SurfaceWeightsAt(const Vec3& worldPosition) const {
    if (!data_) return {};
    int column = 0;
    int row = 0;
    CellAt(worldPosition, column, row);
    return data_->GetAlphamaps(column, row, 1, 1);
}

// Returns -1 when there are no weights. The strict comparison lets the lowest index win a tie:
// weights 0.4, 0.4, 0.2 give layer 0.
int Terrain::DominantLayerAt(const Vec3& worldPosition) const {
    const std::vector<float> w = SurfaceWeightsAt(worldPosition);
    if (w.empty()) return -1;
    int best = 0;
    for (int i = 1; i < static_cast<int>(w.size()); ++i) {
        if (w[i] > w[best]) best = i;
    }
    return best;
}

// Searches the current world at each call, with nothing cached; null when there is no world or no
// terrain is found.
Terrain* Terrain::activeTerrain() {
    World* w = World::Current();
    return w ? w->FindObjectOfType<Terrain>(false) : nullptr;
}

}  // namespace engine
