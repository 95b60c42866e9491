#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "lesson_fixtures.h"
#include "session/session.h"

namespace {

namespace fs = std::filesystem;
using namespace tessaloom;

constexpr std::size_t kTargetBytes = 256 * 1024;

// A lesson file whose text is close to 256 KiB, and a folder to save it in.
struct Fixture {
    LessonFile file;
    std::string text;
    fs::path dir;

    Fixture() {
        Lesson lesson = testing::lesson_of_size(kTargetBytes);
        // Trim steps until the text is at most the target.
        for (;;) {
            file = new_lesson_file(new_lesson_session(lesson));
            text = lesson_file_to_json(file);
            if (text.size() <= kTargetBytes || lesson.steps.size() <= 1) break;
            lesson.steps.pop_back();
        }
        char tmpl[] = "/tmp/tessaloom-bench-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Fixture() { fs::remove_all(dir); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadLessonFile(benchmark::State& state) {
    Fixture& f = fixture();
    const fs::path path = f.dir / "load.json";
    if (!save_lesson_file(f.file, path)) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        auto loaded = load_lesson_file(path);
        if (!loaded) {
            state.SkipWithError(to_string(loaded.error()).c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
    state.counters["file_bytes"] = static_cast<double>(f.text.size());
}
BENCHMARK(BM_LoadLessonFile)->Unit(benchmark::kMicrosecond);

// Serialising, writing, fsync of the file and of its folder, and the rename.
void BM_SaveLessonFile(benchmark::State& state) {
    Fixture& f = fixture();
    const fs::path path = f.dir / "save.json";
    for (auto _ : state) {
        auto saved = save_lesson_file(f.file, path);
        if (!saved) {
            state.SkipWithError(saved.error().c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
    state.counters["file_bytes"] = static_cast<double>(f.text.size());
}
BENCHMARK(BM_SaveLessonFile)->Unit(benchmark::kMicrosecond);

// The pure parse of the same text, to set the file-system share apart.
void BM_ParseLessonFile(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(parse_lesson_file(f.text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ParseLessonFile)->Unit(benchmark::kMicrosecond);

}  // namespace
