// A stand-in for the user's text editor in the Windows test of ordinex: moves the first line
// of the file named by its one argument to the end (lines end in CR LF). It also checks that
// it was given exactly one argument, as ordinex must pass the list file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "move-first-last: %d arguments, 1 expected\n", argc - 1);
        return 3;
    }
    std::string text;
    {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) return 4;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t end = text.find("\r\n");
    if (end != std::string::npos) text = text.substr(end + 2) + text.substr(0, end + 2);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    return out ? 0 : 5;
}
