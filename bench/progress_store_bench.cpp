// The progress store at the physics rate: "carspeed" is written and saved at
// every fixed step. Each save is timed on its own, because what hurts a
// frame is the slowest save, not the mean; the benchmark reports median,
// 99th percentile and maximum in microseconds. The baseline does the same
// work the plain way: the whole store rewritten as a file (temp file, fsync,
// rename) at every save.
//
// Files go under the system's temp folder (TMPDIR chooses another); it must
// be a real disk, on tmpfs fsync costs nothing and the baseline looks cheap.

#include "platform/device/log.h"
#include "platform/store/progress_store.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSaves = 10000;
constexpr const char* kStoreName = "ProgressStore/SaveCarspeed";
constexpr const char* kFileName = "Baseline/RewriteWholeFile";

class BenchDir {
public:
    explicit BenchDir(const std::string& name) {
        path_ = fs::temp_directory_path() /
                ("parking-bench-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// What a player's store holds after some play: the game's keys, so both
// contenders carry a realistic amount of data.
void fillLikeAGame(const auto& setInt, const auto& setString) {
    setInt("level", 6);
    setInt("UnlockedLevel", 9);
    for (int n = 1; n <= 20; ++n) setInt("BestTimeL" + std::to_string(n), n <= 8 ? 40 + n : 0);
    setInt("EarnedCoins", 1480);
    setInt("EarnedItems", 37);
    setInt("VehicleType", 2);
    for (int n = 2; n <= 5; ++n) setInt("Truck" + std::to_string(n) + "Avialable", n <= 3 ? 1 : 0);
    setInt("PlaneType", 1);
    setInt("PlanesBought", 1);
    for (int n = 1; n <= 8; ++n) setString("Plane" + std::to_string(n) + "Available", n <= 2 ? "true" : "false");
    setInt("sound", 1);
    setString("SteerControl", "Buttons");
    setInt("watchVideo", 0);
    setInt("BuyCash", 0);
    setInt("Removeads", 0);
    setString("Plumo_Banner_Show", "false");
    setInt("firsttime", 1);
    setInt("plumoclosed", 0);
    setInt("VehicleReset", 1);
    setInt("carspeed", 0);
}

struct Figures {
    double median = 0, p99 = 0, max = 0;
};

Figures figuresOf(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    return {at(0.5), at(0.99), micros.back()};
}

using Clock = std::chrono::steady_clock;

// Runs `save` once per iteration, `gapMicros` apart, timing each call on its
// own. The benchmark's time column is the mean save; the counters give the
// spread.
template <typename Save>
void timeSaves(benchmark::State& state, long gapMicros, Save save) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!save()) {
            state.SkipWithError("save failed");
            return;
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        if (gapMicros > 0) std::this_thread::sleep_for(std::chrono::microseconds(gapMicros));
    }
    const Figures f = figuresOf(micros);
    state.counters["median_us"] = f.median;
    state.counters["p99_us"] = f.p99;
    state.counters["max_us"] = f.max;
}

// Argument 0: pause between saves in microseconds (0: back to back).
void storeSaveCarspeed(benchmark::State& state) {
    BenchDir dir("store");
    eng::Log log;
    log.setConsole(false);
    {
        eng::ProgressStore store(dir.path(), log);
        fillLikeAGame([&](const std::string& k, int v) { store.setInt(k, v); },
                      [&](const std::string& k, const char* v) { store.setString(k, v); });
        store.save();
        std::int32_t speed = 0;
        timeSaves(state, state.range(0), [&] {
            store.setInt("carspeed", ++speed);
            store.save();
            return true;
        });
        // Back to back, saves outrun the checkpoints and the WAL cannot wrap
        // around; at the game's pace it stays near its checkpoint size.
        state.counters["wal_kib"] = static_cast<double>(fs::file_size(dir.path() / "progress.db-wal")) / 1024.0;
    }
}

// The plain way: the whole store as text, rewritten crash-safe at every save.
void fileRewriteCarspeed(benchmark::State& state) {
    BenchDir dir("file");
    std::map<std::string, std::string> values;
    fillLikeAGame([&](const std::string& k, int v) { values[k] = std::string("i").append(std::to_string(v)); },
                  [&](const std::string& k, const char* v) { values[k] = std::string("s") + v; });
    const std::string target = (dir.path() / "progress.txt").string();
    const std::string temp = target + ".tmp";
    std::string text;
    std::int32_t speed = 0;
    timeSaves(state, 0, [&] {
        values["carspeed"] = std::string("i").append(std::to_string(++speed));
        text.clear();
        for (const auto& [key, value] : values) text += key + '\t' + value + '\n';
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
        if (fd >= 0) ok = close(fd) == 0 && ok;
        return ok && std::rename(temp.c_str(), target.c_str()) == 0;
    });
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

// What the machine charges any thread for one WAL-frame-sized write after
// sleeping a frame: the floor under the paced figures of the store.
void pwriteOneFrame(benchmark::State& state) {
    BenchDir dir("pwrite");
    const int fd = open((dir.path() / "frames").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> frame(4096 + 24, 'x');
    long n = 0;
    timeSaves(state, state.range(0), [&] {
        const off_t at = static_cast<off_t>(n++ % 256) * static_cast<off_t>(frame.size());
        return pwrite(fd, frame.data(), frame.size(), at) == static_cast<ssize_t>(frame.size());
    });
    close(fd);
}

// Reads happen several times a frame; they must stay plain memory lookups.
void storeReadInt(benchmark::State& state) {
    BenchDir dir("read");
    eng::Log log;
    log.setConsole(false);
    eng::ProgressStore store(dir.path(), log);
    fillLikeAGame([&](const std::string& k, int v) { store.setInt(k, v); },
                  [&](const std::string& k, const char* v) { store.setString(k, v); });
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("watchVideo"));
}

void storeSaveNothingChanged(benchmark::State& state) {
    BenchDir dir("idle");
    eng::Log log;
    log.setConsole(false);
    eng::ProgressStore store(dir.path(), log);
    store.setInt("carspeed", 0);
    store.save();
    for (auto _ : state) {
        store.setInt("carspeed", 0);  // a parked car
        store.save();
    }
}

}  // namespace

BENCHMARK(storeSaveCarspeed)
    ->Name(kStoreName)
    ->Arg(0)
    ->Iterations(kSaves)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(fileRewriteCarspeed)->Name(kFileName)->Iterations(kSaves)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The game's own pace, 1 ms and 20 ms (the fixed step) between saves.
BENCHMARK(storeSaveCarspeed)
    ->Name(kStoreName)
    ->Arg(1000)
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(storeSaveCarspeed)
    ->Name(kStoreName)
    ->Arg(20000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(pwriteOneFrame)
    ->Name("Reference/PwriteOneFrame")
    ->Arg(20000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(storeReadInt)->Name("ProgressStore/ReadInt");
BENCHMARK(storeSaveNothingChanged)->Name("ProgressStore/SaveNothingChanged");

// The usual console table, then the two save workloads side by side.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    ComparingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool backToBack = run.run_name.args.empty() || run.run_name.args == "0";
            Figures* target = !backToBack                                 ? nullptr
                              : run.run_name.function_name == kStoreName ? &store_
                              : run.run_name.function_name == kFileName  ? &file_
                                                                         : nullptr;
            if (target == nullptr || run.counters.count("median_us") == 0) continue;
            *target = {run.counters.at("median_us").value, run.counters.at("p99_us").value,
                       run.counters.at("max_us").value};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (store_.median <= 0 || file_.median <= 0) return;
        char line[256];
        auto& out = GetOutputStream();
        std::snprintf(line, sizeof line, "\nsave of one key, %d times, in microseconds   median      p99      max\n", kSaves);
        out << line;
        const auto row = [&](const char* name, const Figures& f) {
            std::snprintf(line, sizeof line, "  %-40s %8.1f %8.1f %8.1f\n", name, f.median, f.p99, f.max);
            out << line;
        };
        row("progress store (SQLite WAL)", store_);
        row("whole file (temp file, fsync, rename)", file_);
        std::snprintf(line, sizeof line, "  the store is %.0fx faster at the median, %.0fx at the 99th percentile\n",
                      file_.median / store_.median, file_.p99 / store_.p99);
        out << line << std::flush;
    }

private:
    Figures store_, file_;
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
