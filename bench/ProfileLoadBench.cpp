// How long the start-up profile load takes, catalogue steps included, on a fresh install and on a profile in
// which every key the load reads is already set. Prints the median and the slowest of several cold loads.
// The game shows its menu right after this load, so the full profile should stay well under 20 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/CatalogueStartup.h"
#include "catalogue/ContentTable.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"

namespace {

using engine::Prefs;
namespace fs = std::filesystem;

// Every key a long-time player has: the profile, and the saved state of every level, chapter, car, paint and rank.
void FillEveryKey() {
    for (const char* key : {"daily_checkin_auto_alert",
                            "is_first_game",
                            "control_way",
                            "drive_view",
                            "music_switch",
                            "sound_switch",
                            "fluency_switch",
                            "count_signin",
                            "count_signin_continue",
                            "count_medal",
                            "any_race_level_passed",
                            "max_race_level_passed",
                            "index_level_page",
                            "index_level_item",
                            "index_exam_item",
                            "index_car_item",
                            "avatar_index",
                            "login_day_count",
                            "hero_has_write",
                            "key_total_wealth"}) {
        Prefs::SetInt(key, 1);
    }
    for (const char* key : {"hero_head", "phone_model", "first_launch_time", "launch_time", "signin_date_time",
                            "chapter_new", "hero_name", "hero_real_name", "hero_phone_number"}) {
        Prefs::SetString(key, "x");
    }
    Prefs::SetString("count_coin", "123456");
    Prefs::SetString("count_n2o", "42");
    Prefs::SetString("CurrentArchivementSkillPoint", "65000");
    for (int id = 0; id < 63; ++id) {
        const std::string n = std::to_string(id);
        Prefs::SetInt("LevelunlockStars" + n, 3);
        Prefs::SetFloat("LevelRecordTime" + n, 80.5f);
        Prefs::SetInt("LevelSkillPointObtained" + n, 1);
        Prefs::SetInt("LevelSkillPointObtainedByPlay" + n, 1);
        Prefs::SetInt("FailTimes" + n, 2);
        Prefs::SetInt("ExamHavePermission" + n, 1);
        const std::string g = std::to_string(20001 + id);
        for (const char* key :
             {"LV_Upload", "LV_Status", "LV_CarID_", "LV_CrashCount_", "LV_N2OCount_", "LV_RecordID_"}) {
            Prefs::SetInt(key + g, 1);
        }
    }
    for (int id = 0; id < 10; ++id) {
        Prefs::SetInt("UnlockChapterLevel" + std::to_string(id), 6);
        Prefs::SetInt("ObtainArchiveByExam" + std::to_string(id), 1);
    }
    for (int id = 0; id < 16; ++id) {
        const std::string n = std::to_string(id);
        Prefs::SetInt("Car_Locked" + n, 1);
        Prefs::SetInt("Car_Current_MaxSpeed_Level" + n, 5);
        Prefs::SetInt("Car_Current_Accele_Level" + n, 5);
        Prefs::SetInt("Current_Selected_Paint" + n, 6);
    }
    for (int id = 0; id < 112; ++id) Prefs::SetInt("PaintUnlocked" + std::to_string(id), 1);
}

double Millis(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Run {
    double open;  // opening (on a fresh install: creating) the preference file
    double load;  // the profile load itself, catalogue steps included
};

// One cold start: the store reopened on `folder`, every table and the profile built anew, then the load.
Run LoadOnce(const fs::path& folder) {
    Prefs::ResetForTests(folder);
    content::ResetForTests();
    i18n::ResetForTests();
    GameSettings::ResetForTests();
    CatalogueStartup::Register();
    const auto start = std::chrono::steady_clock::now();
    Prefs::HasKey("index_car_item");  // the store opens on first use
    const auto opened = std::chrono::steady_clock::now();
    GameSettings::LoadData();
    const auto end = std::chrono::steady_clock::now();
    return {Millis(start, opened), Millis(opened, end)};
}

struct Figures {
    double median;
    double slowest;
    double openMedian;
};

Figures Measure(const fs::path& base, bool full, int runs) {
    std::vector<double> times, opens;
    for (int i = 0; i < runs; ++i) {
        const fs::path folder = base / ((full ? "full-" : "fresh-") + std::to_string(i));
        fs::create_directories(folder);
        if (full) {
            Prefs::ResetForTests(folder);
            FillEveryKey();
        }
        const Run run = LoadOnce(folder);
        times.push_back(run.load);
        opens.push_back(run.open);
    }
    std::sort(times.begin(), times.end());
    std::sort(opens.begin(), opens.end());
    return {times[times.size() / 2], times.back(), opens[opens.size() / 2]};
}

}  // namespace

int main() {
    const fs::path base = fs::temp_directory_path() / ("ringroad-bench-load-" + std::to_string(::getpid()));
    fs::create_directories(base);
    constexpr int RUNS = 9;
    const Figures fresh = Measure(base, false, RUNS);
    const Figures full = Measure(base, true, RUNS);
    std::printf(
        "profile load, fresh install : median %.2f ms, slowest %.2f ms (%d cold loads; opening the new "
        "preference file before it: median %.2f ms)\n",
        fresh.median, fresh.slowest, RUNS, fresh.openMedian);
    std::printf(
        "profile load, every key set : median %.2f ms, slowest %.2f ms (%d cold loads; target < 20 ms; "
        "opening the file before it: median %.2f ms)\n",
        full.median, full.slowest, RUNS, full.openMedian);
    Prefs::ResetForTests(base);
    std::error_code ignored;
    fs::remove_all(base, ignored);
    return 0;
}
