/*
 * Stores a finished bake as one file and reads it back. BakeKey flattens the bake's input into
 * bytes, whose hash names the file. SaveCachedBake writes the magic, two version numbers, the key,
 * the results and the Detour tile, and ends with a checksum; LoadCachedBake checks all but the
 * results and tile itself, then lets ReadPayload rebuild the mesh from those. ReadPayload has to
 * read fields in the order and width SaveCachedBake puts them, so the two change together.
 */
#include "engine/navigation/internal/BakeCacheFile.h"

#include "engine/navigation/NavMeshBakeCache.h"

#include <unistd.h>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine::detail {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'B', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when the fields SaveCachedBake writes change in order, type or number; files with the
// old number are then refused on load.
constexpr uint32_t kFormatVersion = 1;
// Larger than any level's mesh by far; a bigger file is not ours.
constexpr uint64_t kMaxFileBytes = 64u << 20;

// Names the files and forms their checksum, so a change to it makes the files already kept
// unusable. Two keys can share a hash, which is why the load also compares the stored key.
uint64_t Fnv1a(const char* data, size_t size, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < size; ++i) {
        h ^= uint8_t(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    template <class T>
    void Put(const T& v) {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    // The length goes first, so neighbouring runs cannot blur: "ab", "c" and "a", "bc" give
    // different bytes.
    void PutBytes(const void* p, size_t n) {
        Put(uint64_t(n));
        bytes.append(static_cast<const char*>(p), n);
    }
    std::string bytes;
};

class Reader {
public:
    Reader(const char* p, size_t n) : p_(p), left_(n) {}
    template <class T>
    bool Get(T& v) {
        // Too few bytes left fails without moving on or touching v. The copy goes through memcpy
        // since the position may not be aligned for T.
        if (left_ < sizeof v) return false;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        left_ -= sizeof v;
        return true;
    }
    // A length-prefixed run of bytes, left in place.
    bool GetBytes(const char*& p, size_t& n) {
        uint64_t size = 0;
        // Testing the size against what is left, before it is narrowed, keeps the run inside the
        // buffer.
        if (!Get(size) || size > left_) return false;
        p = p_;
        n = size_t(size);
        p_ += n;
        left_ -= n;
        return true;
    }
    size_t left() const { return left_; }

private:
    const char* p_;
    size_t left_;
};

void PutVec3(Writer& w, Vec3 v) {
    w.Put(v.x);
    w.Put(v.y);
    w.Put(v.z);
}
bool GetVec3(Reader& r, Vec3& v) { return r.Get(v.x) && r.Get(v.y) && r.Get(v.z); }

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Whether a tile's header accounts for exactly its bytes, laid out as Detour lays them: Detour
// reads the tile where its header says and checks nothing of the kind itself.
bool TileSizeMatches(const char* tile, size_t size) {
    dtMeshHeader h;
    std::memcpy(&h, tile, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // The cap also keeps the int products below from overflowing: 12 bytes for each of 2^24
    // vertices is 201326592, well under the int limit.
    for (int c : counts) {
        if (c < 0 || c > (1 << 24)) return false;
    }
    const size_t expected = size_t(dtAlign4(int(sizeof(dtMeshHeader)))) + size_t(dtAlign4(int(sizeof(float)) * 3 * h.vertCount)) +
                            size_t(dtAlign4(int(sizeof(dtPoly)) * h.polyCount)) +
                            size_t(dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount)) +
                            size_t(dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount)) +
                            size_t(dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount)) +
                            size_t(dtAlign4(4 * h.detailTriCount)) + size_t(dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount)) +
                            size_t(dtAlign4(int(sizeof(dtOffMeshConnection)) * h.offMeshConCount));
    return expected == size;
}

// The payload: what the bake made, after the key.
bool ReadPayload(Reader& r, NavBuildOutput& out) {
    int32_t polygons = 0, links = 0, maxNodes = 0;
    float radius = 0, height = 0, climb = 0;
    if (!r.Get(polygons) || !r.Get(links) || !r.Get(maxNodes) || !r.Get(radius) || !r.Get(height) || !r.Get(climb))
        return false;
    float costs[DT_MAX_AREAS];
    for (float& c : costs) {
        if (!r.Get(c)) return false;
    }
    uint32_t bakedLinks = 0;
    // A link takes 25 bytes here (six floats and a byte), so a count above the bytes left cannot
    // be real. Testing it first bounds the allocation on the next line.
    if (!r.Get(bakedLinks) || bakedLinks > r.left()) return false;
    std::vector<BakedLink> baked(bakedLinks);
    for (BakedLink& l : baked) {
        uint8_t bi = 0;
        if (!GetVec3(r, l.start) || !GetVec3(r, l.end) || !r.Get(bi)) return false;
        l.biDirectional = bi != 0;
    }
    uint32_t warnings = 0;
    if (!r.Get(warnings) || warnings > r.left()) return false;
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < warnings; ++i) {
        const char* p = nullptr;
        size_t n = 0;
        if (!r.GetBytes(p, n)) return false;
        lines.emplace_back(p, n);
    }
    const char* tile = nullptr;
    size_t tileSize = 0;
    // At least a header's worth, since TileSizeMatches copies a header out, and no more than an
    // int holds, since Detour takes sizes as int.
    if (!r.GetBytes(tile, tileSize) || tileSize < sizeof(dtMeshHeader) || tileSize > size_t(INT32_MAX)) return false;
    if (polygons <= 0 || links < 0 || size_t(links) != baked.size() || maxNodes <= 0) return false;
    if (!TileSizeMatches(tile, tileSize)) return false;

    auto mesh = std::make_unique<BakedNavMesh>();
    // Has to come from dtAlloc, because Init hands it to Detour, which releases it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(tileSize), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, tile, tileSize);
    mesh->maxNodes = maxNodes;
    // Detour checks the tile's own header (its magic and version) as it loads it.
    if (!mesh->Init(data, int(tileSize), maxNodes)) return false;
    for (int a = 0; a < DT_MAX_AREAS; ++a) mesh->filter.setAreaCost(a, costs[a]);
    // Init synced the filters before these costs were set, so without this second call
    // filterNoCarried would keep Detour's default costs.
    mesh->SyncFilters();
    mesh->polygonCount = polygons;
    mesh->agentRadius = radius;
    mesh->agentHeight = height;
    mesh->agentClimb = climb;
    mesh->links = std::move(baked);
    // Taken afresh, not read from the file, so a loaded mesh counts as a new one. tileData stays
    // empty here, so SaveCachedBake turns such a mesh down.
    mesh->generation = NextNavMeshGeneration();

    out.status = NavMeshBakeStatus::Success;
    out.message.clear();
    out.polygonCount = polygons;
    out.linkCount = links;
    out.warnings = std::move(lines);
    out.mesh = std::move(mesh);
    return true;
}

// Keeps the folder to the newest files.
void Prune(const fs::path& folder) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Also passes over files still being written: "x.navmesh.tmp12" has the extension
        // ".tmp12".
        if (it->path().extension() != ".navmesh") continue;
        std::error_code timeError;
        const auto t = it->last_write_time(timeError);
        if (!timeError) files.emplace_back(t, it->path());
    }
    if (files.size() <= size_t(NavMeshBakeCache::kMaxFiles)) return;
    // Oldest write first. Loading does not touch that time, so what goes is the oldest bake, even
    // if it was used a moment ago. With three files over the limit, i runs from 0 to 2.
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + size_t(NavMeshBakeCache::kMaxFiles) < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

// The same boxes or links listed in another order give another key. The settings go in as one
// block, so a new field there joins the key by itself; one in a box or link has to be added by
// hand.
std::string BakeKey(const NavBuildSettings& s, const std::vector<NavBoxSource>& boxes,
                    const std::vector<NavLinkSource>& links) {
    Writer w;
    w.Put(s);
    w.Put(uint64_t(boxes.size()));
    for (const NavBoxSource& b : boxes) {
        w.Put(b.localToWorld);
        PutVec3(w, b.center);
        PutVec3(w, b.size);
        w.Put(uint8_t(b.walkable));
    }
    w.Put(uint64_t(links.size()));
    for (const NavLinkSource& l : links) {
        PutVec3(w, l.start);
        PutVec3(w, l.end);
        w.Put(uint8_t(l.biDirectional));
        w.Put(l.cost);
        w.PutBytes(l.name.data(), l.name.size());
        if (l.carried) w.Put(uint8_t(0xC4));  // only then, so the keys of levels without rides stay as they were
    }
    return std::move(w.bytes);
}

std::string BakeCachePath(const std::string& folder, const std::string& key) {
    return (fs::path(folder) / (Hex(Fnv1a(key.data(), key.size())) + ".navmesh")).string();
}

// False with why left empty means there was simply no file.
bool LoadCachedBake(const std::string& folder, const std::string& key, NavBuildOutput& out, std::string& why) {
    why.clear();
    const std::string path = BakeCachePath(folder, key);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const uint64_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        why = "too large to be a baked mesh";
        return false;
    }
    std::string bytes(size_t(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        why = "could not be read";
        return false;
    }
    const size_t headerSize = sizeof kMagic + 2 * sizeof(uint32_t);
    // The smallest size is 24 bytes: 8 of magic, 8 of version numbers, 8 of checksum. It keeps the
    // subtractions below from wrapping, and lets the two version reads go unchecked.
    if (bytes.size() < headerSize + sizeof(uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "is not a baked mesh";
        return false;
    }
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    if (sum != Fnv1a(bytes.data(), bytes.size() - sizeof sum)) {
        why = "is damaged (its checksum does not match)";
        return false;
    }
    Reader r(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic - sizeof sum);
    uint32_t format = 0, detour = 0;
    r.Get(format);
    r.Get(detour);
    if (format != kFormatVersion || detour != uint32_t(DT_NAVMESH_VERSION)) {
        why = "was written by another version";
        return false;
    }
    const char* storedKey = nullptr;
    size_t storedSize = 0;
    if (!r.GetBytes(storedKey, storedSize) || storedSize != key.size() ||
        std::memcmp(storedKey, key.data(), key.size()) != 0) {
        why = "was baked from other geometry";
        return false;
    }
    // Bytes left over mean the layout did not match. ReadPayload may have filled out by then, so
    // it is reset.
    if (!ReadPayload(r, out) || r.left() != 0) {
        out = NavBuildOutput{};
        why = "holds a mesh that does not load";
        return false;
    }
    return true;
}

bool SaveCachedBake(const std::string& folder, const std::string& key, const NavBuildOutput& built, std::string& why) {
    const BakedNavMesh* mesh = built.mesh.get();
    if (!built.mesh || built.status != NavMeshBakeStatus::Success || mesh->tileData.empty()) {
        why = "nothing to keep";
        return false;
    }
    Writer w;
    w.bytes.append(kMagic, sizeof kMagic);
    w.Put(kFormatVersion);
    w.Put(uint32_t(DT_NAVMESH_VERSION));
    w.PutBytes(key.data(), key.size());
    w.Put(int32_t(built.polygonCount));
    w.Put(int32_t(built.linkCount));
    w.Put(int32_t(mesh->maxNodes));
    w.Put(mesh->agentRadius);
    w.Put(mesh->agentHeight);
    w.Put(mesh->agentClimb);
    for (int a = 0; a < DT_MAX_AREAS; ++a) w.Put(mesh->filter.getAreaCost(a));
    w.Put(uint32_t(mesh->links.size()));
    for (const BakedLink& l : mesh->links) {
        PutVec3(w, l.start);
        PutVec3(w, l.end);
        w.Put(uint8_t(l.biDirectional));
    }
    w.Put(uint32_t(built.warnings.size()));
    for (const std::string& line : built.warnings) w.PutBytes(line.data(), line.size());
    w.PutBytes(mesh->tileData.data(), mesh->tileData.size());
    // Covers all the bytes so far, magic included, so it has to be the last thing written.
    w.Put(Fnv1a(w.bytes.data(), w.bytes.size()));

    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = BakeCachePath(folder, key);
    // Written beside and renamed over, so a reader never meets half a file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        // The process id in the name keeps two processes saving the same key off each other's
        // file. The block ends before the rename so that the stream is closed by then.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f.write(w.bytes.data(), std::streamsize(w.bytes.size())) || !f.flush()) {
            f.close();
            fs::remove(temp, ec);
            why = "could not write in " + folder;
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        why = "could not write in " + folder;
        return false;
    }
    Prune(folder);
    return true;
}

}  // namespace engine::detail
