// Prints what each of the game's synthesised sounds measures: length, peak and RMS level (dBFS), the jump across
// the loop point of looping clips against the clip's usual step, and the main rate (the strongest repeat between
// 25 and 1000 a second, by autocorrelation). With a folder argument it also writes every clip there as a WAV file,
// to be listened to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/SoundSynth.h"
#include "engine/audio/MixingAudioDevice.h"

namespace {

double Db(double x) {
    return x > 0 ? 20.0 * std::log10(x) : -120.0;
}

// The repeat rate with the best normalised self-similarity over the first half second.
double MainRate(const std::vector<std::int16_t>& s, int rate) {
    const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(rate) / 2);
    if (n < 200) return 0;
    double best = 0;
    int bestLag = 0;
    for (int lag = rate / 1000; lag <= rate / 25 && static_cast<std::size_t>(lag) * 2 < n; ++lag) {
        double sum = 0, e1 = 0, e2 = 0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < n; ++i) {
            const double a = s[i], b = s[i + static_cast<std::size_t>(lag)];
            sum += a * b;
            e1 += a * a;
            e2 += b * b;
        }
        const double c = sum / std::sqrt(e1 * e2 + 1e-9);
        if (c > best * 1.02) {
            best = c;
            bestLag = lag;
        }
    }
    return bestLag ? static_cast<double>(rate) / bestLag : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "";
    std::printf("%-20s %7s %8s %8s %10s %8s\n", "clip", "seconds", "peak dB", "rms dB", "seam/step", "rate Hz");
    for (const auto& clip : assets::GameSounds::Get().all()) {
        const auto& s = clip->data();
        double peak = 0, sum = 0, step = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<double>(s[i])));
            sum += static_cast<double>(s[i]) * s[i];
            if (i) step = std::max(step, std::abs(static_cast<double>(s[i]) - s[i - 1]));
        }
        const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.size())));
        const double seam = s.empty() ? 0 : std::abs(static_cast<double>(s.front()) - s.back());
        std::printf("%-20s %7.2f %8.1f %8.1f %10.2f %8.1f\n", clip->name().c_str(), clip->length(), Db(peak / 32768),
                    Db(rms / 32768), step > 0 ? seam / step : 0, MainRate(s, clip->frequency()));
        if (!folder.empty()) {
            engine::WavWriter out(folder + "/" + clip->name() + ".wav", clip->frequency(), 1);
            out.Write(s.data(), s.size());
        }
    }
    return 0;
}
