// Bakes kept between runs: the same level is read back instead of baked again, and a kept file
// that is damaged, from other geometry or unreadable is never used.
#include "NavTestWorld.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace navtest {
namespace {

namespace fs = std::filesystem;

// Points the bake cache at a folder of its own and lays out two floors joined by one link, but
// bakes nothing yet, so the first BakeOk in a test finds nothing kept. The cache folder is set
// through a static call that outlives the fixture, which is why the destructor sets it back to
// empty.
class BakeCache : public NavTest {
public:
    testsupport::ScratchDir scratch;
    // Must stay declared after scratch: members are initialised in declaration order and this one
    // reads scratch.path().
    std::string folder = scratch.path() + "/navmesh";

    BakeCache() {
        NavMeshBakeCache::SetFolder(folder);
        TwoFloorsWithGap();
        Link(Vec3(0, 0, -2.0f), Vec3(0, 0, 2.0f));
    }
    ~BakeCache() override { NavMeshBakeCache::SetFolder(""); }

    // Uses the error_code forms, so a folder that does not exist gives an empty list instead of an
    // exception. Directory order is unspecified, so callers with two files must tell them apart by
    // path.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
        return out;
    }
    std::string Read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next read.
    void Write(const fs::path& p, const std::string& bytes) const { std::ofstream(p, std::ios::binary) << bytes; }

    // The way across the gap, corner by corner.
    std::vector<Vec3> WayAcross() const {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), path));
        return path.corners;
    }
};

TEST_F(BakeCache, TheSameLevelIsReadBackAndWalksTheSame) {
    const NavMeshBakeResult first = BakeOk();
    EXPECT_FALSE(first.fromCache);
    ASSERT_EQ(Kept().size(), 1u);
    const std::vector<Vec3> way = WayAcross();

    surface->Clear();
    const NavMeshBakeResult again = BakeOk();
    EXPECT_TRUE(again.fromCache) << again.message;
    EXPECT_EQ(again.polygonCount, first.polygonCount);
    EXPECT_EQ(again.offMeshLinkCount, 1);
    // The corners are compared exactly, with no tolerance: a bake read back must give the very
    // same floats.
    EXPECT_EQ(WayAcross(), way);
    EXPECT_NE(again.message.find("polygons"), std::string::npos) << again.message;
}

TEST_F(BakeCache, OtherGeometryIsBakedAfreshAndKeptBeside) {
    BakeOk();
    // The wall covers x 1.5..2.5 and z -6.5..-5.5, well inside the near floor, so it changes the
    // geometry being baked.
    Wall(Vec3(2, 1, -6), Vec3(1, 2, 1));
    EXPECT_FALSE(BakeOk().fromCache);
    EXPECT_EQ(Kept().size(), 2u);
}

// One way to spoil a kept file: apply takes the good bytes and returns what is written in their
// place. The name becomes part of the test's name, so it must be letters, digits or underscores
// and unique.
struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

class DamagedKeptBake : public BakeCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedKeptBake, IsNeverUsedAndIsReplaced) {
    BakeOk();
    ASSERT_EQ(Kept().size(), 1u);
    const fs::path kept = Kept()[0];
    const std::string good = Read(kept);
    Write(kept, GetParam().apply(good));
    // Empties the log so that the message looked for below can come from no bake but the next one.
    Debug::Clear();

    surface->Clear();
    const NavMeshBakeResult r = BakeOk();
    EXPECT_FALSE(r.fromCache);
    EXPECT_TRUE(Debug::Contains("baking again")) << "the log says the kept bake was not used";
    // Comparing whole files also requires that baking the same level twice writes identical bytes.
    EXPECT_EQ(Read(kept), good) << "the fresh bake replaced the damaged file";
    surface->Clear();
    EXPECT_TRUE(BakeOk().fromCache);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedKeptBake,
    ::testing::Values(Damage{"Empty", [](std::string) { return std::string(); }},
                      Damage{"CutShort", [](std::string s) { return s.substr(0, s.size() / 2); }},
                      Damage{"OneByteChanged", [](std::string s) { s[s.size() * 3 / 4] ^= 0x20; return s; }},
                      Damage{"NotABake", [](std::string s) { return std::string(s.size(), 'x'); }},
                      Damage{"ALongerFile", [](std::string s) { return s + s; }}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

TEST_F(BakeCache, AFileKeptForOtherGeometryUnderThisLevelsNameIsNotUsed) {
    BakeOk();
    const fs::path other = Kept()[0];
    Wall(Vec3(2, 1, -6), Vec3(1, 2, 1));
    BakeOk();
    ASSERT_EQ(Kept().size(), 2u);
    const fs::path mine = Kept()[0] == other ? Kept()[1] : Kept()[0];
    // The copied file is whole and undamaged, so nothing but the geometry it was baked from can
    // rule it out.
    fs::copy_file(other, mine, fs::copy_options::overwrite_existing);

    surface->Clear();
    const NavMeshBakeResult r = BakeOk();
    EXPECT_FALSE(r.fromCache);
    EXPECT_TRUE(Debug::Contains("baked from other geometry"));
}

TEST_F(BakeCache, AFolderThatCannotBeWrittenCostsOnlyTheNextRunsBake) {
    fs::create_directories(scratch.path());
    // An ordinary file now holds the folder's path, so no folder can be created there.
    Write(folder, "a file where the folder would be");
    const NavMeshBakeResult r = BakeOk();
    EXPECT_FALSE(r.fromCache);
    EXPECT_TRUE(Debug::Contains("could not be kept"));
    EXPECT_TRUE(NavMesh::available());
}

TEST_F(BakeCache, NoFolderNoFiles) {
    NavMeshBakeCache::SetFolder("");
    BakeOk();
    surface->Clear();
    EXPECT_FALSE(BakeOk().fromCache);
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace navtest
