// Stands in for ffmpeg.exe in the Wine tests, where there is no Windows
// ffmpeg: writes its arguments, one a line, and then the number of bytes its
// standard input brought, to the file its last argument names. When it
// cannot, it says so and ends at once with status 1, as ffmpeg does.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv)
{
    std::FILE* out = argc > 1 ? std::fopen(argv[argc - 1], "wb") : nullptr;
    if (out == nullptr) {
        std::fprintf(stderr, "%s: cannot write it\n", argc > 1 ? argv[argc - 1] : "no film");
        return 1;
    }
    // Text mode would end the count at the first byte 0x1A.
    _setmode(_fileno(stdin), _O_BINARY);
    long long bytes = 0;
    static char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        bytes += static_cast<long long>(n);
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fprintf(out, "%lld bytes\n", bytes);
    return std::fclose(out) == 0 ? 0 : 1;
}
