#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "lesson_fixtures.h"
#include "session/session.h"
#include "views/library/library_scan.h"

namespace {

namespace fs = std::filesystem;
using namespace tessaloom;

constexpr int kFiles = 1000;
// A generated lesson of about 20 KiB: steps each with a concept of four
// rotations, the size of a lesson the pipeline writes.
constexpr std::size_t kLessonBytes = 16 * 1024;

// A folder of lesson files, each with its own title, saved as the save
// action writes them, and scanned once so that the cache is warm.
struct Folder {
    fs::path dir;
    std::size_t bytes = 0;

    Folder() {
        char tmpl[] = "/tmp/tessaloom-bench-library-XXXXXX";
        dir = mkdtemp(tmpl);
        Lesson lesson = testing::lesson_of_size(kLessonBytes);
        for (int i = 0; i < kFiles; ++i) {
            lesson.title = "Bài học số " + std::to_string(i);
            const LessonFile file = new_lesson_file(new_lesson_session(lesson));
            bytes += lesson_file_to_json(file).size();
            if (!save_lesson_file(file, dir / ("lesson-" + std::to_string(i) + ".json"))) std::abort();
        }
        benchmark::DoNotOptimize(views::scan_library(dir));
    }
    ~Folder() { fs::remove_all(dir); }
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_ScanLibrary(benchmark::State& state) {
    Folder& f = folder();
    for (auto _ : state) {
        views::LibraryScan scan = views::scan_library(f.dir);
        if (scan.size() != static_cast<std::size_t>(kFiles) || !std::holds_alternative<views::LibraryEntry>(scan[0])) {
            state.SkipWithError("the scan did not list every file");
            return;
        }
        benchmark::DoNotOptimize(scan);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
    state.counters["avg_file_bytes"] = static_cast<double>(f.bytes) / kFiles;
    // Shown as the time per file.
    state.counters["per_file"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
