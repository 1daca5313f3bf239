// SPDX-License-Identifier: GPL-3.0-or-later
// Reading text exchange files of growing size: many objects, one track of
// many vertices, one pad with many connections. The time per byte must stay
// the same as the files grow (the fitted complexity is printed as "BigO").

#include <benchmark/benchmark.h>

#include "import/TextExchange.h"

namespace {

// n statements of every kind in turn, pads connected to their neighbours.
QByteArray manyObjects(long n) {
  QByteArray text;
  for (long k = 0; k < n; ++k) {
    const QByteArray x = QByteArray::number(qlonglong(k * 1000)), id = QByteArray::number(qlonglong(k + 1));
    switch (k % 5) {
      case 0: text += "TRACK,LAYER=1,WIDTH=2540,P0=" + x + "/0,P1=" + x + "/5000,P2=" + x + "/9000;\r\n"; break;
      case 1:
        text += "PAD,LAYER=1,POS=" + x + "/20000,FORM=2,SIZE=16000,DRILL=8000,PAD_ID=" + id + ",CON0=" +
                QByteArray::number(qlonglong(k + 2)) + ";\r\n";
        break;
      case 2: text += "SMDPAD,LAYER=1,POS=" + x + "/30000,SIZE_X=10000,SIZE_Y=6000,PAD_ID=" + id + ";\r\n"; break;
      case 3: text += "CIRCLE,LAYER=3,CENTER=" + x + "/40000,RADIUS=5000,WIDTH=1000;\r\n"; break;
      default: text += "TEXT,LAYER=1,POS=" + x + "/50000,HEIGHT=20000,TEXT=|R" + id + "|;\r\n"; break;
    }
  }
  return text;
}

QByteArray longTrack(long vertices) {
  QByteArray text = "TRACK,LAYER=1,WIDTH=2540";
  for (long k = 0; k < vertices; ++k)
    text += ",P" + QByteArray::number(qlonglong(k)) + '=' + QByteArray::number(qlonglong(k * 100)) + '/' +
            QByteArray::number(qlonglong((k % 2) * 100));
  return text + ";\r\n";
}

// One pad connected to n others.
QByteArray connectedPad(long n) {
  QByteArray text = "PAD,LAYER=1,POS=0/0,SIZE=16000,DRILL=8000,PAD_ID=1";
  for (long k = 0; k < n; ++k) text += ",CON" + QByteArray::number(qlonglong(k)) + '=' + QByteArray::number(qlonglong(k + 2));
  text += ";\r\n";
  for (long k = 0; k < n; ++k)
    text += "PAD,LAYER=1,POS=" + QByteArray::number(qlonglong(k * 1000)) + "/9000,SIZE=16000,DRILL=8000,PAD_ID=" +
            QByteArray::number(qlonglong(k + 2)) + ";\r\n";
  return text;
}

template <QByteArray (*Make)(long)>
void BM_ReadExchange(benchmark::State& state) {
  const QByteArray text = Make(long(state.range(0)));
  size_t objects = 0;
  for (auto _ : state) {
    tracora::ExchangeReadResult r = tracora::readExchange(text);
    if (!r.error.isEmpty()) {
      state.SkipWithError(r.error.toStdString().c_str());
      return;
    }
    objects = r.objects.size();
    benchmark::DoNotOptimize(r.objects.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
  state.counters["objects"] = double(objects);
}

BENCHMARK(BM_ReadExchange<manyObjects>)->Name("ReadExchange/objects")->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadExchange<longTrack>)->Name("ReadExchange/trackVertices")->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadExchange<connectedPad>)->Name("ReadExchange/padConnections")->RangeMultiplier(10)->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
