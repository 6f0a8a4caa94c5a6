// The folder where the benchmarks leave the files they write for the Python comparison
// scripts: $LUMO_BENCH_DIR, or lumo_bench/ in the system's temporary folder when it is unset
// or empty. bench/lumo_bench.py looks in the same place.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace lumo::bench {

// The folder, created if it is not there yet.
inline std::filesystem::path output_folder() {
    const char* dir = std::getenv("LUMO_BENCH_DIR");
    const std::filesystem::path folder =
        dir && *dir ? std::filesystem::path(dir)
                    : std::filesystem::temp_directory_path() / "lumo_bench";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace lumo::bench
