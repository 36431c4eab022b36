/*
 * Connects the screens below the online folder with the online client, and can start the
 * prize-race flow on its own. RegisterAll puts one OnlineServicesImpl into the service registry
 * together with the screen templates; callers then reach uploads, rankings and prize data through
 * the OnlineServices interface alone. Uploads are asynchronous: the answer arrives in a lambda
 * that reduces the untyped record to a plain struct or code before passing it on. The prize-race
 * getters read what AwardRankManager currently holds and give empty results while it holds
 * nothing.
 */
#include "online/Online.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "frontend/Frontend.h"
#include "frontend/common/CommonScene.h"
#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/AwardRankController.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/AwardRankView.h"
#include "online/prize/ItemAwardWidget.h"
#include "online/prize/PrizeClaimOnline.h"
#include "online/prize/ViewAwardRankOnline.h"
#include "online/rankings/ViewOnline.h"
#include "profile/Constant.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"

namespace online {

namespace {

// What the screens below the online folder reach of it.
class OnlineServicesImpl : public services::OnlineServices {
public:
    void CreateAwardRank(services::CommonController* common) override {
        // The screen's templates are registered on first use, so a scene builder that reset the registry still
        // finds them.
        RegisterPrizeRaceScreens();
        // Create loads the screen's template and gives up without a screen when there is none, so
        // the registration has to come first.
        AwardRankController::Create(common);
    }
    void UpdateAll() override { OnlineController::Create()->UpdateAll(); }

    // The counts and the time are used twice: as arguments of the request, and as copies in the
    // lambda, because the answer arrives later and an accepted run is kept with the same figures.
    void UploadMatchRecode(int n2oCount, int crashCount, float seconds,
                           std::function<void(const services::MatchUploadAnswer&)> done) override {
        OnlineController::Create()->UploadMatchRecode(
            [n2oCount, crashCount, seconds, done](const std::any&, const std::any& rsp, int code) {
                services::MatchUploadAnswer answer;
                answer.error = code;
                auto r = OnlineController::As<ResponseAwardRankRecode>(rsp);
                // A transfer can succeed and still bring no readable record. That is reported as
                // SERVER_ERROR, so the caller does not take it for an accepted run.
                if (code == OnlineController::Error::SUCCESS && !r)
                    answer.error = OnlineController::Error::SERVER_ERROR;
                // A readable record is copied even when the transfer's code is an error, so a
                // caller has to look at the error before it relies on the status.
                if (r) {
                    answer.status = r->status;
                    answer.recordPath = r->recordPath.value_or("");
                }
                // Both the transfer and the server's own status must be zero before the run is
                // kept. The run is stored before the caller hears of it, so a callback that asks
                // AwardRankManager already finds it.
                if (answer.error == 0 && answer.status == 0)
                    AwardRankManager::KeepAcceptedRun(n2oCount, crashCount, seconds, *r);
                if (done) done(answer);
            },
            n2oCount, crashCount, seconds);
    }
    // Only the transfer's code reaches the caller; the content of the answer is ignored.
    void UploadRecodeFile(const std::string& recordPath, std::function<void(int error)> done) override {
        OnlineController::Create()->UploadRecodeFile(
            [done](const std::any&, const std::any&, int code) {
                if (done) done(code);
            },
            recordPath);
    }
    void ShowErrorMessage(int code, engine::GameObject* parent, std::function<void()> retry,
                          std::function<void()> cancel) override {
        // The delegates stay empty unless the caller gave a callback. Wrapping an empty function
        // would make the delegate look set, and the click would then throw.
        ClickDelegate confirm, giveUp;
        if (retry) confirm = [retry](engine::GameObject*) { retry(); };
        if (cancel) giveUp = [cancel](engine::GameObject*) { cancel(); };
        OnlineController::ShowErrorMessage(code, parent, std::move(confirm), std::move(giveUp));
    }
    std::string PrizeRaceName() override {
        const auto match = AwardRankManager::CurrentEntity();
        return match && match->name ? *match->name : std::string();
    }
    // Opponents come in index order and the list ends at the first index without match info, so it
    // has no gaps but may be shorter than MAX_OPPONENTS.
    std::vector<services::PrizeOpponent> PrizeRaceOpponents() override {
        std::vector<services::PrizeOpponent> out;
        const auto& ai = AwardRankManager::CurrentAIInfo;
        if (!ai || !ai->HasUsableOpponents()) return out;
        for (int i = 0; i < ResponseAIInfo::MAX_OPPONENTS; ++i) {
            auto info = ai->GetAIInfoMatchById(i);
            if (!info) break;
            const auto& entry = (*ai->aiList)[static_cast<std::size_t>(i)];
            // A missing list entry still yields an opponent: its name is empty and the last three
            // fields keep their defaults.
            services::PrizeOpponent o{info, entry && entry->aiName ? *entry->aiName : std::string(), {}, {}, {}};
            if (entry) {
                o.skillPoint = entry->skillPoint;
                o.icon = entry->aiIcon;
                o.carGid = entry->carId;
            }
            out.push_back(std::move(o));
        }
        return out;
    }
    std::string CurrentPrizeHighestAward() override {
        const auto match = AwardRankManager::CurrentEntity();
        return match ? match->GetHightestAward() : std::string();
    }
    bool IsBlackUser() override { return OnlineSettings::IsBlackUser(); }
    // The tab is clamped before the cast, so 7 opens tab 3 and -1 opens tab 0. An absent level or
    // exam falls back to the one ViewOnline remembers, which RememberWonLevel updates.
    void OpenRankings(int tab, std::optional<int> levelId, std::optional<int> examId) override {
        OnlineController::Create();
        ViewOnline::Show(nullptr, static_cast<ViewOnline::TabEnum>(std::clamp(tab, 0, 3)),
                         levelId.value_or(ViewOnline::CurrentLevel()), examId.value_or(ViewOnline::CurrentExam()));
    }
    // One id covers both kinds: the exam range is tested first, then the career levels from 0. An
    // id in neither range leaves both remembered values as they are.
    void RememberWonLevel(int levelId) override {
        if (levelId >= TabRecord::FIRST_EXAM && levelId <= TabRecord::LAST_EXAM)
            ViewOnline::SetCurrentExam(levelId);
        else if (levelId >= 0 && levelId <= TabRecord::LAST_CAREER_LEVEL)
            ViewOnline::SetCurrentLevel(levelId);
    }
};

}  // namespace

// Runs from RegisterAll and again on each CreateAwardRank, so registering the same names
// repeatedly has to stay harmless.
void RegisterPrizeRaceScreens() {
    engine::Resources::Register(Constant::RES_VIEW_AWARD_RANK, &AwardRankView::BuildTemplate);
    engine::Resources::Register(Constant::RES_VIEW_AWARD_RANK_ONLINE, &ViewAwardRankOnline::BuildTemplate);
    engine::Resources::Register(Constant::RES_ITEM_AWARD, &ItemAwardWidget::BuildTemplate);
    PrizeClaimOnline::Register();
}

// Starts directly in the prize-race scene. The language, screen ratios, services and start flags
// are all set before the scene is shown in the last step.
void StartPrizeRaces() {
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    // The splash measures the screen in the game; this flow starts without it.
    Constant::SetScreenRatios(engine::Screen::width(), engine::Screen::height());
    // The list's back (and the cancel of its error) lead to the main menu, as in the game.
    frontend::RegisterFrontend();
    frontend::InstallFrontend();
    RegisterAll();
    // For screenshots: RINGROAD_PRIZE_OPEN=<match id> shows that match first, "rank" (or "<match id>:rank") opens
    // the detailed ranking too, "slide" holds the carousel part of the way to the next page.
    const char* env = std::getenv("RINGROAD_PRIZE_OPEN");
    // getenv gives null for an unset variable, and a std::string must not be built from null; the
    // empty text leaves the three flags below false.
    const std::string open = env ? env : "";
    AwardRankController::openRankAtStart = open.find("rank") != std::string::npos;
    AwardRankController::openClaimAtStart = open.find("claim") != std::string::npos;
    AwardRankController::openSlideAtStart = open.find("slide") != std::string::npos;
    // With "12:rank" the part before the colon, "12", is parsed as the match id. Without a colon
    // find returns npos and substr passes the whole text.
    AwardRankController::openMatchAtStart = OnlineController::ParseDigits(open.substr(0, open.find(':')));
    SceneConstant::ShowCommonScene(SceneConstant::Award);
}

void RegisterAll() {
    // The registry takes ownership of the implementation.
    services::Registered<services::OnlineServices>::Register(std::make_unique<OnlineServicesImpl>());
    RegisterPrizeRaceScreens();
    ViewOnline::RegisterTemplates();
}

}  // namespace online
