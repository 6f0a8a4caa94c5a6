// Checking a typed password against a password file whose hash line states a cost beyond
// libsodium's sensitive limits (t = 2^32 - 1 passes): refused without trying the hash, so the
// parameters dialog answers at once (target: under a millisecond). Beside it, the check
// against an ordinary hash of the least cost, to show what trying a hash costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "files/file_io.h"
#include "workspace/password.h"

namespace {

std::string bench_file(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lumo_bench";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

void BM_PasswordRefusedForItsTimeCost(benchmark::State& state) {
    const std::string path = bench_file("password_t_max");
    lumo::write_file_replacing(path,
                               "$argon2id$v=19$m=8,t=4294967295,p=1$rK6ufRRkww0wbW59tyZDAQ$"
                               "oTsQmwR4s2D7uuzeq6T81pWsCNNqwNl76WlVmBjSzxg\n");
    for (auto _ : state) benchmark::DoNotOptimize(lumo::password_matches(path, "vadu"));
}
BENCHMARK(BM_PasswordRefusedForItsTimeCost)->Unit(benchmark::kMicrosecond);

void BM_PasswordTriedAtTheLeastCost(benchmark::State& state) {
    const std::string path = bench_file("password_least");
    lumo::write_password_hash(path, "vadu", lumo::least_password_cost());
    for (auto _ : state) benchmark::DoNotOptimize(lumo::password_matches(path, "vadu"));
}
BENCHMARK(BM_PasswordTriedAtTheLeastCost)->Unit(benchmark::kMicrosecond);

}  // namespace
