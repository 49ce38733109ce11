// Lines per second of the log writer beside spdlog's basic file sink, both handing every
// line to the system at once (no buffering across lines).

#include <benchmark/benchmark.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "LogFile.h"

namespace {

// One fixed line, so both writers format and write the same text.
const std::string kMessage = "TDriver30 PrintTextDocument DeviceID 1 ResultCode: 0";

// mkdtemp creates the folder and replaces the trailing XXXXXX in place; if it fails, no benchmark
// could write, so the run aborts.
std::string makeTempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "qxbench-XXXXXX").string();
  if (!mkdtemp(templ.data())) std::abort();
  return templ;
}

// Removes the folder and its logs when destroyed; held as a function static, it lives until the
// program exits.
struct Folder {
  std::string path = makeTempDir();
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void BM_TLogFile(benchmark::State& state) {
  // These statics are shared by all threads of a run, so only thread 0 creates the log, and the
  // library's barrier at the loop's start lets the others see it.
  static Folder folder;
  static TLogFile* log = nullptr;
  if (state.thread_index() == 0) {
    log = new TLogFile();
    // The thread count in the name gives the 1- and 4-thread runs separate files.
    log->setFileName(folder.path + "/qx-" + std::to_string(state.threads()) + ".log");
    log->setEnabled(true);
  }
  for (auto _ : state) log->Info(kMessage);
  state.SetItemsProcessed(state.iterations());
  // The library also waits for every thread at the loop's end, so thread 0 deletes the log only
  // after all writes are done.
  if (state.thread_index() == 0) {
    delete log;
    log = nullptr;
  }
}
BENCHMARK(BM_TLogFile)->Threads(1)->Threads(4)->UseRealTime();

void BM_SpdlogBasicFileSink(benchmark::State& state) {
  static Folder folder;
  static std::shared_ptr<spdlog::logger> logger;
  if (state.thread_index() == 0) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
        folder.path + "/spd-" + std::to_string(state.threads()) + ".log");
    logger = std::make_shared<spdlog::logger>("bench", sink);
    // Local time, the thread id, the level padded to five characters, and a CRLF after each line.
    logger->set_formatter(std::make_unique<spdlog::pattern_formatter>(
        "[%d.%m.%Y %H:%M:%S.%e] [%t] [%5l] %v", spdlog::pattern_time_type::local, "\r\n"));
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);  // every line reaches the file, as with TLogFile
  }
  for (auto _ : state) logger->info(kMessage);
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) logger.reset();
}
BENCHMARK(BM_SpdlogBasicFileSink)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace
