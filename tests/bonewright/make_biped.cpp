// Writes the example biped skelegon object: make_biped OUT.lwo
#include "biped_object.h"
#include "lwsim/formats/lwo/lwo_writer.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_biped OUT.lwo\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = lwsim::lwo::writeObject(bwtest::bipedMesh());
    // The bytes go to a sibling .tmp file first, so a write error caught below returns before an
    // existing output file is touched.
    const std::string out = argv[1], tmp = out + ".tmp";
    {
        // The block ends the stream's life, which flushes and closes it, before the rename moves
        // the file to its final name.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "make_biped: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "make_biped: cannot replace %s\n", out.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
