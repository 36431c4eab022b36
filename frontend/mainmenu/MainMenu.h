// The main menu ("MainScene"): the career, exam and garage buttons that lead into the common scene, the settings
// dialog, help, about, the profile drawer, the skill-rank dialog, the rating link and the quit button, over one
// of the race tracks with the game's cars lapping it (MenuBackdrop). On every start, and whenever the window gains or
// loses focus, it opens the daily sign-in when a new day has come; the menu music starts with the first menu of the
// run.
//
// On the desktop: Escape is the back key (closes the top dialog, then the drawer, then quits), the quit button and
// the window's close end the program (the profile is stored as it changes), and the free-coins video button stays
// hidden because there are no videos.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "platform/MadEventHandler.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class DrawerAnimationWidget;
class DrawerAvatar;
class LabelButtonWidget;
namespace engine {
class AudioClip;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

class MainView : public AbstractView {
public:
    engine::Ref<LabelButtonWidget> btnAbout, btnHelp, btnQuit, btnSetting, btnService, btnGarage, btnExam, btnOffline,
        btnMoreGame, btnAwardRank, btnArchive, btnUserInfo, btnOnline, btnRate, btnRankings;
    engine::Ref<engine::GameObject> panelMain;
    // The click of the ways into the game (career, exams, prize races).
    std::shared_ptr<engine::AudioClip> soundContinue;
    engine::Ref<DrawerAnimationWidget> panelAvatar;
    engine::Ref<DrawerAvatar> drawerAvatar;
    engine::Ref<LabelButtonWidget> btnDrawerClose;
    engine::Ref<engine::UISprite> imgAvatar, imgMedal;
    engine::Ref<engine::GameObject> logoSmall, logoSmall2;
    ClickDelegate delAbout, delHelp, delQuit, delSetting, delOffline, delShowGarage, delExam, delService, delMoreGame,
        delOnline, delRate, delAwardRank;

    void Start() override;
    void UpdateBtnVideo();
    // The nickname and the avatar on the profile button.
    void ShowUserInfo();
    static bool ShouldShowFreeCoins();
    // The same test as ShouldShowFreeCoins, for the free N2O (nothing calls it).
    bool ShouldShowFreeN2O() const;
    // Music on and the "SoundBackground" object silent: it plays; music off and it playing: it stops (nothing
    // calls it; the menu's music starts with the first menu of the run).
    void PlayBackgroundMusic();
};

// Keeps the coin and N2O counters of a screen current (every 3 s, once the profile is loaded).
class RefreshCoinN2o : public engine::Component {
public:
    engine::Ref<engine::UILabel> coinLabel, n2oLabel;
    std::string stringFromat = "{0}";
    void Start() override;
    void updateCoinN2o();
};

class MainController : public AbstractController, public MadEventHandler {
public:
    static constexpr int FREE_COINS = 300;
    static inline bool isFirstIn = true;
    static inline bool isShowed = false;

    engine::Ref<MainView> mainView;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

    void CheckSignin();
    void UpdateUIButtons();
    void ShowOfflineMode(engine::GameObject*);
    void ShowExamMode(engine::GameObject*);
    void ShowGarage(engine::GameObject*);
    void ShowAwardRank(engine::GameObject*);
    void ShowSetting(engine::GameObject*);
    void ShowAbout(engine::GameObject*);
    void ShowHelp(engine::GameObject*);
    void ShowService(engine::GameObject*);
    void ShowAvatar(engine::GameObject*);
    void HideAvatar(engine::GameObject*);
    void UpdateUserInfo(engine::GameObject*);
    void ShowArchive(engine::GameObject*);
    void HideArchive(engine::GameObject*);
    void ShowOnline(engine::GameObject*);
    void OnVideoConfirm(engine::GameObject*);
    void OnAdRewarded(const std::string& page) override;
    void OnAdClosed(const std::string& page) override;
    void RateGame(engine::GameObject*);
    void ShowMoreGames(engine::GameObject*);
    void Back(engine::GameObject* button) override;
    void ExitGame();
    // Quits the application at once (nothing binds it: the quit button asks the platform through Back).
    void ConfirmExit(engine::GameObject*);
    // Starts the menu music (nothing calls it: CheckSignin starts it with the first menu of the run).
    void Init();
    void BackToMainView(engine::GameObject*);
    bool IsDrawerOpen() const;

    static void ResetForTests();

private:
    // Opens a screen of the common scene, or says in the log that this build has none.
    void OpenCommonScene(int screen);
    void PlayContinue();
    // A free-coins video was asked for and has not paid yet.
    bool videoPending = false;
};

// Builds the menu scene's objects in the running world (the scene's builder).
void BuildMainScene();

}  // namespace frontend
