// The rendered benchmark's race is the game's race. Started as the executable starts `ringroad --race 3
// --autopilot` (the command line read by the game's reader and handed to the game's start, StartGame, as Main does)
// and started the benchmark's way (bench/RenderedRace.h, which makes up its own command line for the level), the
// same frame of the race draws the same items, item by item, the race effects and the HUD among them: a benchmark
// that asked for other options, or did anything of its own around the start, would draw another frame. Each race
// runs in a process of its own, on a fresh engine that builds its frames as the window would (without drawing
// them), so neither leaves anything behind for the other.
#include "bench/RenderedRace.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace {

// Frames from the start of the flow to the frame compared: past the count-down, well into the first lap.
constexpr int FRAMES = 900;

// One line a camera pass, one a drawn item (its mesh, sub-mesh, triangles, shader, blend and texture), and the
// overlay's quads with the screen area they cover.
std::string Describe(const engine::RenderFrame& frame) {
    std::string text;
    char line[256];
    for (const engine::CameraPass& cam : frame.cameras) {
        std::snprintf(line, sizeof line, "camera %dx%d%s\n", cam.viewportW, cam.viewportH, cam.target ? " target" : "");
        text += line;
        for (const engine::DrawItem& item : cam.items) {
            const auto& indices = item.mesh->submeshes[static_cast<std::size_t>(item.submesh)];
            const engine::Texture* t = item.material.mainTexture;
            std::snprintf(line, sizeof line, "  %s/%d %zu tris, shader %d blend %d, %s\n", item.mesh->name.c_str(),
                          item.submesh, indices.size() / 3, static_cast<int>(item.material.kind),
                          static_cast<int>(item.material.blend), t ? t->name.c_str() : "-");
            text += line;
        }
    }
    double area = 0;
    for (const engine::OverlayQuad& q : frame.overlay) area += std::abs((q.x1 - q.x0) * (q.y1 - q.y0));
    std::snprintf(line, sizeof line, "overlay %zu quads, %.0f px\n", frame.overlay.size(), area);
    return text + line;
}

// Runs a race started by `start` for FRAMES frames in a child process, at `quality`, and answers what its last
// frame drew ("" when it could not start).
std::string FrameOfRace(const std::function<bool(engine::Engine&)>& start, int quality) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return "";
    if (pid == 0) {
        ::close(fds[0]);
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-bench-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ::_exit(2);
        ::setenv("RINGROAD_DATA_DIR", pattern.c_str(), 1);
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        engine::QualitySettings::SetQualityLevel(quality);
        std::string text;
        {
            // Seen (the art is made) on the virtual clock, with the frame builder of the window and no device.
            engine::Engine::Options o;
            o.headless = true;
            o.screenWidth = 1280;
            o.screenHeight = 720;
            engine::Engine eng(o);
            eng.SetRenderer(std::make_unique<engine::SceneRenderer>());
            if (start(eng)) {
                eng.Step(FRAMES);
                text = Describe(engine::RenderSystem::lastFrame());
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

// What the executable does for `ringroad --race 3 --autopilot` between making its engine and running the loop.
bool StartAsTheGameDoes(engine::Engine& eng) {
    std::vector<std::string> args = {"ringroad", "--race", "3", "--autopilot"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ringroad::app::RegisterBuiltInFlows();
    ringroad::app::AppOptions options;
    int exitCode = 0;
    if (!ringroad::app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, exitCode)) return false;
    return ringroad::app::StartGame(eng, options);
}

bool StartAsTheBenchDoes(engine::Engine& eng) {
    return bench::StartGameRace(eng, 3);
}

// A quality level, what its frame must draw and what it must leave out.
struct Case {
    int quality;
    std::vector<const char*> drawn;
    std::vector<const char*> leftOut;
};

class RenderedRace : public ::testing::TestWithParam<Case> {};

TEST_P(RenderedRace, TheBenchDrawsTheGamesFrame) {
    const Case& c = GetParam();
    const std::string game = FrameOfRace(StartAsTheGameDoes, c.quality);
    const std::string bench = FrameOfRace(StartAsTheBenchDoes, c.quality);
    ASSERT_FALSE(game.empty()) << "the game's race did not start";
    EXPECT_EQ(bench, game);
    // What is compared is the race a player sees: the track, the cars with their effects, and the HUD; the
    // fastest level without the extra smoke, dust and sparks.
    for (const char* part : c.drawn) EXPECT_NE(game.find(part), std::string::npos) << part << " missing from\n" << game;
    for (const char* part : c.leftOut) EXPECT_EQ(game.find(part), std::string::npos) << part << " drawn in\n" << game;
}

INSTANTIATE_TEST_SUITE_P(
    AtTheHighestAndLowestQuality, RenderedRace,
    ::testing::Values(Case{5,
                           {"camera 1280x720", "Skidmarks/", "Particles Smoke/", "Particles TyreSmoke/",
                            "Particles Dust/", "Card/", "Text/", "overlay"},
                           {}},
                      Case{0,
                           {"camera 1280x720", "Skidmarks/", "Particles Smoke/", "Card/", "Text/", "overlay"},
                           {"Particles TyreSmoke/", "Particles Dust/", "Particles Sparks/", "Particles HitFlash/"}}));

}  // namespace
