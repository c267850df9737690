// examples/biped.lwo: the committed file is what its generator writes, and the object reader
// finds every skelegon of it with its name.
#include "biped.h"
#include "biped_object.h"
#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/formats/lwo/lwo_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// Falls back to the current directory when LW_SOURCE_DIR is unset.
std::string examplePath() {
    const char *src = std::getenv("LW_SOURCE_DIR");
    return std::string(src ? src : ".") + "/examples/biped.lwo";
}

TEST(BipedObject, TheCommittedFileIsWhatTheGeneratorWrites) {
    std::ifstream in(examplePath(), std::ios::binary);
    ASSERT_TRUE(in) << examplePath();
    // Stream buffer iterators take the raw bytes, whitespace included, where formatted input would
    // skip it.
    const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A byte comparison, so a change to the generator's positions, names or order, or to the
    // writer's output, needs the example written again.
    EXPECT_EQ(committed, lwsim::lwo::writeObject(bwtest::bipedMesh()))
        << "examples/biped.lwo is stale: run make_biped examples/biped.lwo";
}

TEST(BipedObject, EverySkelegonIsReadWithItsName) {
    const lwsim::lwo::ReadResult read = lwsim::lwo::readObjectFile(examplePath());
    // Stops the test here on a failed read, before the mesh is dereferenced.
    ASSERT_TRUE(read) << read.error.message();
    ASSERT_EQ(read.mesh->layers.size(), 1u);
    const lwsim::lwo::Layer &layer = read.mesh->layers.front();
    // A multiset ignores the order of the polygons but still fails on a name that is missing or
    // occurs twice.
    std::multiset<std::string> names;
    for (const lwsim::lwo::Polygon &p : layer.polygons) {
        EXPECT_EQ(p.type, lwsim::lwo::kBone);
        EXPECT_EQ(p.vertexCount, 2u);
        names.insert(std::string(read.mesh->tag(p.boneName)));
    }
    const std::vector<std::string> expected = bwtest::bipedBoneNames();
    EXPECT_EQ(names, std::multiset<std::string>(expected.begin(), expected.end()));
}

}  // namespace
