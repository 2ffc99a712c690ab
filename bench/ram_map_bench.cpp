// The RAM map's largest text, the whole RAM, shown with every byte changed since the
// snapshot before: formatting both images, replacing the pane's text and marking it.
// Run it on the offscreen platform: QT_QPA_PLATFORM=offscreen ./ram_map_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <mutex>

#include "front/devtools/ram_map_state.h"
#include "front/devtools/ram_map_window.h"

namespace {

void ShowWholeRamAllChanged(benchmark::State& state) {
  {
    std::lock_guard lock(RamMapLock);
    RamImagePrevious.fill(0x00);
    RamImageCurrent.fill(0xFF);
    RamSnapshotCount = 2;
  }
  RamMapWindow dialog;
  QTreeWidgetItem* root = dialog.Tree()->topLevelItem(0);
  for (auto _ : state) dialog.ShowRamNode(root);
}
BENCHMARK(ShowWholeRamAllChanged)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
