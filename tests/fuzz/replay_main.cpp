// The main of a fuzz target outside the fuzz build: runs the target once over every file in the
// folders (or the files) named on the command line, in name order. A sanitizer or a failed check
// ends the process as it would under libFuzzer; a folder that does not exist (no regression yet)
// is passed over.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &place)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(place, error))
        return {place};
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(place, error)) {
        std::printf("%s: no such folder, passed over\n", place.c_str());
        return files;
    }
    for (const auto &entry : std::filesystem::directory_iterator(place, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path &file : inputsOf(argv[i])) {
            std::ifstream stream(file, std::ios::binary);
            if (!stream) {
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
                return 1;
            }
            const std::string bytes{std::istreambuf_iterator<char>(stream),
                                    std::istreambuf_iterator<char>()};
            std::printf("%s\n", file.c_str());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::printf("Replayed %d inputs\n", replayed);
    return 0;
}
