// One headless frame of the engine: 5,000 objects each with a per-frame
// component, and 500 timed sequences waiting a frame or a time.
#include <benchmark/benchmark.h>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"

namespace engine_bench {

class Spinner : public eng::Component {
public:
    float speed = 30;
    // Scaling by the frame time makes speed a rate per second: 30 at a 1/60 s frame turns the
    // object by 0.5 about y.
    void update() override { transform().rotate({0, speed * engine().time().deltaTime(), 0}); }
};

class Blinker : public eng::Component {
public:
    int ticks = 0;
    // The loop has no exit, so a started sequence stays live for the whole run. It uses ticks
    // through this, so the component must outlive it.
    eng::Routine blink() {
        for (;;) {
            co_await eng::NextFrame{};
            ++ticks;
            // At 1/60 s a frame this spans about three frames, so many frames only check a
            // sequence without resuming it.
            co_await eng::WaitForSeconds{0.05f};
        }
    }
};

}  // namespace engine_bench

using engine_bench::Blinker;
using engine_bench::Spinner;

EXPORT_COMPONENT(Spinner, [](eng::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); });
EXPORT_COMPONENT(Blinker, [](eng::TypeBuilder<Blinker>&) {});

static void BM_FrameWith5000Updaters(benchmark::State& state) {
    eng::Engine engine;
    engine.log().setConsole(false);
    for (int i = 0; i < 5000; ++i) engine.createObject("Spinner " + std::to_string(i)).addComponent<Spinner>();
    // One untimed frame keeps first-frame work out of the measured loop.
    engine.runFrame(1.0f / 60);
    for (auto _ : state) engine.runFrame(1.0f / 60);
}
BENCHMARK(BM_FrameWith5000Updaters)->Unit(benchmark::kMicrosecond);

static void BM_FrameWith500Sequences(benchmark::State& state) {
    eng::Engine engine;
    engine.log().setConsole(false);
    for (int i = 0; i < 500; ++i) {
        Blinker& b = engine.createObject("Blinker " + std::to_string(i)).addComponent<Blinker>();
        b.startRoutine("blink", b.blink());
    }
    engine.runFrame(1.0f / 60);
    // The fixed step keeps game time, and so the waits, independent of how fast the machine runs.
    for (auto _ : state) engine.runFrame(1.0f / 60);
}
BENCHMARK(BM_FrameWith500Sequences)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
