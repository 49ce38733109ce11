// main() of the benchmarks that drive Qt widgets: one QApplication, offscreen, with
// settings, data and the register's store under a private temporary folder.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "QtTestEnv.h"

int main(int argc, char** argv) {
  QTemporaryDir home;
  UsePrivateQtEnvironment(home);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
