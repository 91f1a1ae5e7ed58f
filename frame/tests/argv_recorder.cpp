// A program for the program commands' tests: writes its arguments, each followed by a zero
// byte, to the file that ARGV_RECORD_FILE names, then ends with the exit code ARGV_EXIT_CODE.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* path = std::getenv("ARGV_RECORD_FILE");
    if (!path)
        return 1;
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    std::fclose(out);
    const char* code = std::getenv("ARGV_EXIT_CODE");
    return code ? std::atoi(code) : 0;
}
