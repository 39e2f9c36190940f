// The mouse page of the real mouse model against the simulated mouse on the virtual bus:
//
// - a stage's slider released ("valuechanged" of "DPI_slider_" n, through the main window's route
//   row) until the last chunk of the settings block is answered, on the cable (2 frames) and
//   behind the receiver (a link query and 4 frames), timed until the last chunk is in the mouse's
//   memory; the profile's atomic save follows the write (counter then_profile_save_ms) and is
//   measured alone beside it. Target: below 1 ms plus the frames' transfer.
// - a palette drag on the lighting panel: 200 colours in one second (one every 5 ms of the
//   page's timer clock), the settings writes it sends and the time from the last colour until it
//   is in the mouse's memory (the panel's 40 ms interval on the timer clock plus the real time of
//   the write). Target: the last colour within 100 ms, never more than one write at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

#include "app/dispatch/router.h"
#include "toolkit/controls/slider_ui.h"
#include "ui/testing/mouse_page_on_the_bus.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Argument 0: the mouse on its cable; 1: behind the receiver.
void BM_DpiSliderToLastChunkAnswered(benchmark::State& state) {
    ui::testing::MousePageOnTheBus page;
    const std::string error = page.Open({.receiver = state.range(0) != 0});
    if (!error.empty()) return state.SkipWithError(error.c_str());
    auto* slider = page.driver->FindAs<toolkit::CSliderUI>("DPI_slider_2");
    int n = -1;
    const app::dispatch::Route* route =
        app::dispatch::Router::FindRoute(toolkit::DUI_MSGTYPE_VALUECHANGED, "DPI_slider_2", &n);
    if (slider == nullptr || route == nullptr) return state.SkipWithError("no DPI_slider_2 route");
    toolkit::TNotifyUI msg;
    msg.sType = toolkit::DUI_MSGTYPE_VALUECHANGED;
    msg.pSender = slider;
    app::dispatch::RouteCall call;
    call.device = page.model;
    call.msg = &msg;
    call.n = n;
    // The last chunk lands in the mouse's memory just before its answer goes back.
    std::atomic<int64_t> landed{0};
    page.mouse->SetChangeListener([&landed] {
        landed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count();
    });
    const size_t framesBefore = page.mouse->FrameCount();
    int position = 0;
    double saveMs = 0;
    for (auto _ : state) {
        slider->SetValue(1 + (position++ % 120));
        const Clock::time_point start = Clock::now();
        route->handler(call);
        const Clock::time_point end = Clock::now();
        const Clock::time_point last{std::chrono::nanoseconds(landed.load())};
        state.SetIterationTime(std::chrono::duration<double>(last - start).count());
        saveMs += Ms(end - last);
    }
    page.mouse->SetChangeListener({});
    state.counters["then_profile_save_ms"] = saveMs / std::max(position, 1);
    if (page.Settings()[14 + 2 * 9 + 2] != (position - 1) % 120 + 1)
        state.SkipWithError("the last position is not in the mouse");
    state.counters["frames_per_change"] =
        static_cast<double>(page.mouse->FrameCount() - framesBefore) /
        static_cast<double>(std::max<int>(position, 1));
}
BENCHMARK(BM_DpiSliderToLastChunkAnswered)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The profile save on that path alone: one atomic write of the profile file per change.
void BM_ProfileSaveOfAChange(benchmark::State& state) {
    ui::testing::MousePageOnTheBus page;
    const std::string error = page.Open({});
    if (!error.empty()) return state.SkipWithError(error.c_str());
    for (auto _ : state) page.model->SaveProfile();
}
BENCHMARK(BM_ProfileSaveOfAChange)->Unit(benchmark::kMicrosecond);

// Argument 0: the mouse on its cable; 1: behind the receiver.
void BM_PaletteDragOfTwoHundredColours(benchmark::State& state) {
    ui::testing::MousePageOnTheBus page;
    const std::string error = page.Open({.receiver = state.range(0) != 0});
    if (!error.empty()) return state.SkipWithError(error.c_str());
    ui::CLightControlUI* panel = page.LightingPanel();
    if (panel == nullptr) return state.SkipWithError("no lighting panel");
    const size_t framesPerWrite = state.range(0) != 0 ? 4 : 2;
    double writes = 0, lastColourMs = 0, longestCallMs = 0;
    int runs = 0;
    for (auto _ : state) {
        const size_t framesBefore = page.mouse->FrameCount();
        uint32_t colour = 0;
        for (int i = 0; i < 200; ++i) {
            colour = (static_cast<uint32_t>(runs * 7 + i) * 0x010305u) & 0xFFFFFF;
            const Clock::time_point start = Clock::now();
            panel->OnPaletteColour(0xFF000000u | colour, false);
            longestCallMs = std::max(longestCallMs, Ms(Clock::now() - start));
            if (i < 199) page.driver->AdvanceTimers(5);
        }
        // From the last colour: the page's clock runs on until the mouse holds it.
        const Clock::time_point start = Clock::now();
        int waitedMs = 0;
        auto arrived = [&] {
            const std::vector<uint8_t> m = page.Settings();
            return ((uint32_t{m[6]} << 16) | (uint32_t{m[7]} << 8) | m[8]) == colour;
        };
        while (!arrived() && waitedMs < 1000) {
            page.driver->AdvanceTimers(1);
            ++waitedMs;
        }
        if (!arrived()) return state.SkipWithError("the last colour never reached the mouse");
        lastColourMs += waitedMs + Ms(Clock::now() - start);
        page.driver->AdvanceTimers(100);  // the interval ends before the next drag
        writes += static_cast<double>(page.mouse->FrameCount() - framesBefore) /
                  static_cast<double>(framesPerWrite);
        ++runs;
    }
    state.counters["settings_writes"] = writes / std::max(runs, 1);
    state.counters["last_colour_ms"] = lastColourMs / std::max(runs, 1);
    state.counters["longest_call_ms"] = longestCallMs;
}
BENCHMARK(BM_PaletteDragOfTwoHundredColours)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
