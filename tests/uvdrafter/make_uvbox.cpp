// Writes the example object examples/uvbox.lwo: make_uvbox PATH
#include "lwsim/formats/lwo/lwo_writer.h"
#include "uvbox_object.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_uvbox PATH\n");
        return 2;
    }
    const auto bytes = lwsim::lwo::writeObject(uvtest::uvboxObject());
    // Written beside the target and renamed over it, so a failed run leaves the old file.
    const std::string temporary = std::string(argv[1]) + ".tmp";
    std::FILE *f = std::fopen(temporary.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "make_uvbox: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
