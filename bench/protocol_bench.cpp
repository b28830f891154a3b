// The window protocol's round trip in process: an event handed to a WebDisplay from another
// thread, the procedure taking it and waiting again, and the new session state out as JSON
// text (what the server sends back). The loopback HTTP hop comes on top of this. Reported:
// the mean (the benchmark's time) and, as counters, the median and the 90th percentile of the
// single round trips, in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "host/protocol/protocol.h"
#include "host/web/web_display_thread.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/window.h"

namespace {

using namespace std::chrono_literals;

constexpr int kFields = 24;
constexpr int kRows = 25;
constexpr int kColumns = 8;

// A form of the usual size: fields with prompts, a check box, a drop list and buttons.
void FormProcedure() {
  std::vector<rt::Text<20>> texts(kFields);
  rt::Text<1> flag, kind = "S";
  rt::Window w("Registro de Requisición");
  for (int i = 0; i < kFields; ++i) {
    const std::string use = "?RQU:CAMPO" + std::to_string(i);
    w.add(rt::Control::prompt(use + ":Prompt", "Campo " + std::to_string(i) + " :"));
    w.add(rt::Control::entry(use, "@s20", rt::Binding::of(texts[i])).withTip("Un campo"));
  }
  w.add(rt::Control::check("?RQU:CARGOD", "Cargo Directo ?", rt::Binding::of(flag), "S", "N"));
  w.add(rt::Control::dropList("?RQU:TIPO_REQ", {{"Activo Fijo", "A"}, {"Stock", "S"}},
                              rt::Binding::of(kind)));
  w.add(rt::Control::button("?OK", "Aceptar"));
  w.add(rt::Control::button("?Cancel", "Cancelar"));
  while (!w.closed())
    if (rt::display().nextEvent(w).kind == rt::EventKind::CloseWindow) w.close();
}

// A browse: a page of rows under column groups, with its buttons.
void fillBrowse(rt::Window& w) {
  std::vector<rt::Column> columns;
  for (int c = 1; c <= kColumns; ++c)
    columns.push_back(rt::column("Columna " + std::to_string(c), "@s20", 12));
  const rt::ControlId list = w.add(rt::Control::listBox("?Browse:1", columns));
  rt::ListModel& model = w.at(list).list;
  model.groups = {{"Requisición", 1, 4}, {"Item", 5, 8}};
  for (int r = 1; r <= kRows; ++r) {
    rt::ListRow row;
    row.id = r;
    for (int c = 1; c <= kColumns; ++c)
      row.cells.push_back("Valor " + std::to_string(r) + "." + std::to_string(c));
    model.rows.push_back(std::move(row));
  }
  for (const char* use : {"?Insert", "?Change", "?Delete", "?Close"})
    w.add(rt::Control::button(use, use + 1));
}

void BrowseProcedure() {
  rt::Window w("Requisiciones");
  fillBrowse(w);
  while (!w.closed())
    if (rt::display().nextEvent(w).kind == rt::EventKind::CloseWindow) w.close();
}

// The form opened over the browse, as a form is opened from its list: the list stays on the
// screen behind it and does not change while the user types.
void FormOverABrowseProcedure() {
  rt::Window w("Requisiciones");
  fillBrowse(w);
  rt::display().nextEvent(w);  // OpenWindow: the list is shown
  FormProcedure();
}

void report(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

template <class NextEvent>
void roundTrips(benchmark::State& state, void (*procedure)(), NextEvent next) {
  host::ProcedureThread thread(procedure);
  host::WebDisplay& display = thread.display();
  display.settled(5s);
  std::vector<double> micros;
  size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    host::Reply reply = display.post(next(i++), 5s);
    if (!reply.delivered) state.SkipWithError(reply.error.c_str());
    const std::string wire = host::replyText(reply);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    bytes += wire.size();
    benchmark::DoNotOptimize(wire);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  report(state, micros);
}

host::Incoming typing(int i) {
  host::Incoming e;
  e.kind = host::IncomingKind::Accept;
  e.control.use = "?RQU:CAMPO" + std::to_string(i % kFields);
  e.value = "E" + std::to_string(i);
  return e;
}

void BM_TypeIntoAForm(benchmark::State& state) {
  roundTrips(state, FormProcedure, typing);
}
BENCHMARK(BM_TypeIntoAForm)->UseRealTime();

void BM_TypeIntoAFormOverABrowse(benchmark::State& state) {
  roundTrips(state, FormOverABrowseProcedure, typing);
}
BENCHMARK(BM_TypeIntoAFormOverABrowse)->UseRealTime();

void BM_PickARowOfABrowse(benchmark::State& state) {
  roundTrips(state, BrowseProcedure, [](int i) {
    host::Incoming e;
    e.kind = host::IncomingKind::Pick;
    e.control.use = "?Browse:1";
    e.row = 1 + i % kRows;
    return e;
  });
}
BENCHMARK(BM_PickARowOfABrowse)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
