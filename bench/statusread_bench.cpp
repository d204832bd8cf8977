// Reading and classifying status documents as the scan does, without svn:
// synthetic documents shaped as `svn st --depth=infinity -uv --xml` prints them
// (about 215 bytes per entry, 100 items to a folder, 2% changed locally, 2% in
// the repository, 1% unversioned, 1% with changed properties), fed in pieces of
// 64 KB to the stream reader that turns entries into records. The folders exist
// on disk (empty) so that every entry is looked up as in a real scan. For
// comparison, the same documents read whole into TSvnStatus and classified from
// its copies.
//
// Each reader runs twice: "warm" reuses the memory of the previous iteration,
// "fresh memory" hands it back to the system first, so every iteration pays the
// page faults a scan in a new process pays.
//
//   statusread_bench [--entries N,N,...] [Google Benchmark options]
//
// --entries defaults to 10000,100000,1000000. Figures: items_per_second is
// entries per second, bytes_per_second the document's bytes per second.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "svn/statusclassifier.h"
#include "svn/statusstream.h"
#include "svn/svndocuments.h"

namespace {

using namespace brimlow;

constexpr std::size_t PieceSize = 64 * 1024;

void AppendEntry(std::string& document, const std::string& path, int i) {
    const char* wcItem = i % 50 == 2 ? "modified" : i % 100 == 3 ? "unversioned" : "normal";
    const char* wcProps = i % 100 == 4 ? "modified" : "none";
    document += "<entry\n   path=\"" + path + "\">\n<wc-status\n   item=\"" + wcItem +
                "\"\n   revision=\"17\"\n   props=\"" + wcProps +
                "\">\n<commit\n   revision=\"12\">\n<author>bench</author>\n"
                "<date>2024-01-01T00:00:00.000000Z</date>\n</commit>\n</wc-status>\n";
    if (i % 50 == 1) {
        document += "<repos-status\n   item=\"modified\"\n   props=\"none\">\n</repos-status>\n";
    }
    document += "</entry>\n";
}

// A status document of `count` entries below `root`, whose folders it creates.
std::string MakeDocument(const std::string& root, int count) {
    std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<status>\n<target\n   path=\".\">\n";
    for (int i = 0; i < count; ++i) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "d%05d", i / 100);
        if (i % 100 == 0) {
            ::mkdir((root + "/" + folder).c_str(), 0755);
            AppendEntry(document, folder, 0);
        } else {
            AppendEntry(document, std::string(folder) + "/f" + std::to_string(i % 100) + ".txt", i);
        }
    }
    AppendEntry(document, ".", 0);
    return document + "<against\n   revision=\"18\"/>\n</target>\n</status>\n";
}

struct TInput {
    std::string Root;
    std::string Document;
    int Entries;  // the root's entry too
};

// The scan's way: pieces to the stream reader, entries straight to records.
void ReadStream(const TInput& input, TFileStatusList& list) {
    TStatusReader reader(input.Root, list);
    TStatusStream stream(
        [&reader](std::string_view path, const TStatusWords& words) { reader.Add(path, words); });
    for (std::size_t at = 0; at < input.Document.size(); at += PieceSize) {
        stream.Feed(std::string_view(input.Document).substr(at, PieceSize));
    }
    stream.Finish();
    reader.MarkParents();
}

// For comparison: the whole document into TSvnStatus, records from its copies.
void ReadWhole(const TInput& input, TFileStatusList& list) {
    TStatusReader reader(input.Root, list);
    TSvnStatus status;
    status.LoadFromStream(input.Document);
    for (const auto& statusList : status.Lists) {
        for (const auto& entry : statusList->Entries) {
            reader.Add(entry->Path,
                       {entry->ReposItem, entry->WcItem, entry->ReposProps, entry->WcProps});
        }
    }
    reader.MarkParents();
}

using TReader = void (*)(const TInput&, TFileStatusList&);

// Reads the document once per iteration. Warm: one read before the timing, and
// the records of each iteration are dropped without giving their memory back.
// Fresh: the memory goes back to the system after each iteration.
void Measure(benchmark::State& state, TReader read, const TInput* input, bool fresh) {
    TFileStatusList list;
    if (!fresh) {
        read(*input, list);
        list.clear();
    }
    for (auto _ : state) {
        read(*input, list);
        state.PauseTiming();
        if (fresh) {
            TFileStatusList().swap(list);
            ::malloc_trim(0);
        } else {
            list.clear();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * input->Entries);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input->Document.size()));
}

// Takes "--entries N,N,..." out of the arguments.
std::vector<int> EntryCounts(int& argc, char** argv) {
    std::vector<int> counts = {10000, 100000, 1000000};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--entries") == 0) {
            counts.clear();
            for (char* part = std::strtok(argv[i + 1], ","); part;
                 part = std::strtok(nullptr, ",")) {
                counts.push_back(std::max(1, std::atoi(part)));
            }
            std::memmove(argv + i, argv + i + 2, sizeof(char*) * std::size_t(argc - i - 1));
            argc -= 2;
            break;
        }
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = EntryCounts(argc, argv);
    char folder[] = "/tmp/statusread-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::vector<TInput> inputs;
    inputs.reserve(counts.size());
    for (int count : counts) {
        std::string root = std::string(folder) + "/" + std::to_string(count);
        ::mkdir(root.c_str(), 0755);
        inputs.push_back({root, MakeDocument(root, count), count + 1});
        const TInput* input = &inputs.back();
        for (bool fresh : {false, true}) {
            std::string memory = fresh ? ", fresh memory" : ", warm";
            benchmark::RegisterBenchmark(("stream reader" + memory).c_str(), Measure, ReadStream,
                                         input, fresh)
                ->Arg(count)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("whole document" + memory).c_str(), Measure, ReadWhole,
                                         input, fresh)
                ->Arg(count)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
