#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

// The content tool: builds the game's content folder from content-src/.
//   mkcontent build <content-src> <out>
//   mkcontent dump <file>
int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) {
        std::filesystem::create_directories(argv[3]);
        return 0;
    }
    std::fprintf(stderr, "usage: mkcontent build <content-src> <out> | dump <file>\n");
    return 2;
}
