#pragma once

// The rules folders the benchmarks read: the sample, and the ones make-large-data.sh writes
// 10, 100 and 1000 times its size, grown two ways: more skills (kSkills) or longer sub-skill
// lists (kSubSkills, --subskills). TALLIVAR_SAMPLE_DATA names another sample, and
// TALLIVAR_BENCH_DATA another folder of the grown ones (skills-100/QV_Files, ...).

#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fwcore/files.h"

namespace benchdata {

// How a large folder grew.
enum Growth : std::int64_t { kSkills = 0, kSubSkills = 1 };

inline fw::FolderItem Sample() {
    const QString path = qEnvironmentVariable("TALLIVAR_SAMPLE_DATA");
    return fw::FolderItem(path.isEmpty() ? QString(TALLIVAR_SAMPLE_DIR) : path);
}

// The folder copies times the sample's size (1, 10, 100 or 1000), grown as growth says.
inline fw::FolderItem Folder(std::int64_t copies, std::int64_t growth = kSkills) {
    if (copies == 1) return Sample();
    QString root = qEnvironmentVariable("TALLIVAR_BENCH_DATA");
    if (root.isEmpty()) root = QStringLiteral(TALLIVAR_BENCH_DATA_DIR);
    return fw::FolderItem(QStringLiteral("%1/%2-%3/QV_Files")
                              .arg(root, growth == kSubSkills ? "subskills" : "skills")
                              .arg(copies));
}

// Scales with a third argument, name, taking each of values.
inline void ScalesWith(benchmark::internal::Benchmark* b, const char* name,
                       std::initializer_list<std::int64_t> values) {
    const int most = qEnvironmentVariableIsSet("TALLIVAR_BENCH_MAX_COPIES")
                         ? qEnvironmentVariableIntValue("TALLIVAR_BENCH_MAX_COPIES")
                         : 1000;
    std::vector<std::string> names = {"copies", "subskills"};
    if (name) names.emplace_back(name);
    b->ArgNames(names);
    std::vector<std::vector<std::int64_t>> sizes = {{1, kSkills}};
    for (const std::int64_t growth : {kSkills, kSubSkills}) {
        for (const std::int64_t copies : {10, 100, 1000}) {
            if (copies <= most) sizes.push_back({copies, growth});
        }
    }
    for (const std::vector<std::int64_t>& size : sizes) {
        if (!name) {
            b->Args(size);
            continue;
        }
        for (const std::int64_t value : values) b->Args({size[0], size[1], value});
    }
}

// A benchmark's first two arguments: the rules' size (1, 10, 100, 1000 times the sample's) and
// how they grew (0 more skills, 1 longer sub-skill lists); the sample once. The sizes up to
// TALLIVAR_BENCH_MAX_COPIES only, when it is set.
inline void Scales(benchmark::internal::Benchmark* b) {
    ScalesWith(b, nullptr, {});
}

// The folder of a benchmark run over Scales.
inline fw::FolderItem Folder(const benchmark::State& state) {
    return Folder(state.range(0), state.range(1));
}

}  // namespace benchdata
