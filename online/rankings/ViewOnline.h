// The rankings screen: four server rankings in tabs (players by skill, by wealth, the record times of one career
// level and of one exam), each a paged table with the player's own row under it in yellow. The record tabs also
// page through levels and chapters, switch between the ranking of all cars and that of the level's car, and start
// the level. The screen is an overlay (its own UI root over whatever screen opened it) and is destroyed when
// closed; the back key closes it too.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "online/client/OnlineRecords.h"
#include "online/rankings/TabContent.h"
#include "online/rankings/TableDataProvider.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class SpriteAtlas;
class UILabel;
class UISprite;
}  // namespace engine

class DrawerAvatar;
class LevelInfo;

namespace online {

// The two-state switch of the record tabs: left all cars, right the level's car.
class OnlineSwitchWidget : public AbstractWidget {
public:
    static constexpr const char* SPRITE_PRESSED = "ui_btn_secondary";
    static constexpr const char* SPRITE_NORMAL = "ui_btn_muted";
    static constexpr engine::Color LABEL_SELECTED{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};

    engine::Ref<engine::UISprite> btnLeft, btnRight;
    engine::Ref<engine::UILabel> labelCenter, labelRight;
    // The tab's handlers of the two buttons, run after the switch changed its look.
    std::function<void()> onLeft, onRight;
    bool leftSelected = false;

    void Start() override;
    void SetLeftButtonSelected(bool selected);
    void OnBtnLeftClicked();
    void OnBtnRightClicked();
};

// Skill ranking: players by skill points.
class SkillDataProvider : public TableDataProvider {
public:
    std::shared_ptr<engine::SpriteAtlas> atlasAvatar, atlasIcons, atlasBarge;
    int queryType = 1;

    std::vector<int> GetHeaderStrings() override;
    std::shared_ptr<RequestQueryBase> GetRequest() override;
    void CallServer(std::shared_ptr<RequestQueryBase> query, Constant::VoidObjectDelegate callback) override;
    std::shared_ptr<ResponseQueryBase> AsResponse(const std::any& answer) override;
    std::optional<int> ListLength(const ResponseQueryBase& answer) const override;
    const std::vector<CellData>& GetRowData(int absoluteRow) override;
    // Formats one player into the row (also the player's own row).
    virtual const std::vector<CellData>& SetRowData(int absoluteRow, const EntityUserInfo& entity);

protected:
    void RankAndName(int absoluteRow, const EntityUserInfo& entity);
};

// Wealth ranking: players by wealth.
class WealthDataProvider : public SkillDataProvider {
public:
    WealthDataProvider() { queryType = 2; }
    std::vector<int> GetHeaderStrings() override;
    const std::vector<CellData>& SetRowData(int absoluteRow, const EntityUserInfo& entity) override;
};

// Record times of one level (or exam), of all cars or of one car.
class RaceDataProvider : public TableDataProvider {
public:
    std::shared_ptr<engine::SpriteAtlas> atlasAvatar, atlasIcons, atlasBarge;
    int levelId = 0;
    std::optional<int> carId;

    std::vector<int> GetHeaderStrings() override;
    std::shared_ptr<RequestQueryBase> GetRequest() override;
    void CallServer(std::shared_ptr<RequestQueryBase> query, Constant::VoidObjectDelegate callback) override;
    std::shared_ptr<ResponseQueryBase> AsResponse(const std::any& answer) override;
    std::optional<int> ListLength(const ResponseQueryBase& answer) const override;
    const std::vector<CellData>& GetRowData(int absoluteRow) override;
    const std::vector<CellData>& SetRowData(int absoluteRow, const services::EntityRecord& entity);
};

class ViewOnline;

// The skill tab (and, with the wealth columns, the wealth tab).
class TabSkill : public TabContent {
public:
    static constexpr int TEXT_CHANGE_NAME = 284;

    engine::Ref<engine::GameObject> btnChangeName;
    engine::Ref<engine::UILabel> labelChangeName;
    engine::Ref<TableRow> rowSelf;
    std::optional<EntityUserInfo> userInfo;

    void OnStart() override;
    void AfterRequestCallback(int code) override;
    void InvalidateData() override;
    // The player's own record from the profile, built on first use and kept.
    EntityUserInfo& GetSelfInfo();
};

class TabWealth : public TabSkill {};

// A record tab: levels 0 to 53 or exams 54 to 62.
class TabRecord : public TabContent {
public:
    static constexpr int LAST_CAREER_LEVEL = 53;
    static constexpr int FIRST_EXAM = 54;
    static constexpr int LAST_EXAM = 62;

    engine::Ref<engine::GameObject> btnNew, btnStart;
    std::array<engine::Ref<engine::UILabel>, 3> btnLevels;
    engine::Ref<engine::UILabel> labelCar, labelChapterLeft, labelChapterRight;
    engine::Ref<OnlineSwitchWidget> switchWidget;
    engine::Ref<engine::UILabel> labelNewGame, labelBetterGame, labelNewGameTip;
    engine::Ref<engine::GameObject> btnChangeName;
    engine::Ref<engine::UILabel> labelChangeName;
    engine::Ref<TableRow> rowSelf;
    std::optional<services::EntityRecord> recordSelf;

    int localLevelID = 0;
    std::optional<int> requestCarGID;

    void OnStart() override;
    void AfterRequestCallback(int code) override;
    void InvalidateData() override;
    void RequestDatas(std::optional<int> offset = std::nullopt, std::optional<int> first = std::nullopt) override;
    void RequestDatas(std::optional<int> offset, std::optional<int> first, std::optional<int> carGid);

    void InitLevelButtons();
    void OnLevelLeft();
    void OnLevelRight();
    void OnChapterLeft();
    void OnChapterRight();
    void OnLevelTotal();
    void OnLevelCar();
    void StartGame();

    bool IsExamTab() const { return localLevelID > LAST_CAREER_LEVEL; }
    // The neighbours of a level, wrapping inside the career or inside the exams.
    static int PreviousLevel(int id);
    static int NextLevel(int id);
    // The first level of the previous and of the next chapter.
    static int ChapterLeftLevel(int id);
    static int ChapterRightLevel(int id);
    // The chapter numbers the paging labels show.
    static int GetChapterLeft(int id);
    static int GetChapterRight(int id);
    // The car the level's ranking opens on: the car of the player's record, else the limit's car.
    static int FindCarID(LevelInfo& level);
    services::EntityRecord& GetSelfInfo();
    LevelInfo* Level() const;

private:
    void MoveTo(int id);
};

class ViewOnline : public AbstractView {
public:
    enum TabEnum { Skill = 0, Wealth = 1, Level = 2, Exam = 3 };
    static constexpr const char* KEY_LAST_LEVEL = "LAST_PASS_LEVEL";
    static constexpr const char* KEY_LAST_EXAM = "LAST_PASS_EXAM";
    static constexpr const char* RES_PATH = "Prefab/View/ViewOnline";
    static constexpr int TEXT_WAITING = 27;

    // Read once when the screen is made.
    static inline TabEnum showTab = Skill;
    static inline int levelId = 0;
    static inline int examId = 54;

    engine::Ref<TabWidget> tabWidget;
    engine::Ref<TabRecord> tblLevel, tblExam;
    engine::Ref<engine::GameObject> btnBack;
    engine::Ref<DrawerAvatar> avatar;
    engine::Ref<engine::GameObject> avatarPanel;
    engine::Ref<engine::GameObject> btnAvatarClose;
    std::vector<engine::Ref<engine::UILabel>> labelWaiting;

    std::string savedName;
    int savedIcon = 0;

    // Opens the screen on a tab, with the level and exam its record tabs show.
    static ViewOnline* Show(engine::GameObject* parentPanel, TabEnum tab, int level, int exam);
    static ViewOnline* Create(engine::GameObject* parentPanel);
    static TabEnum FistTab() { return showTab; }
    // The last career level and the last exam the player won (written by the result screen).
    static int CurrentLevel();
    static void SetCurrentLevel(int id);
    static int CurrentExam();
    static void SetCurrentExam(int id);

    void Awake() override;
    void OnBackButtomClicked(engine::GameObject* sender = nullptr);
    void ShowAvarta(engine::GameObject* sender = nullptr);
    void HideAvarta(engine::GameObject* sender = nullptr);

    static void BuildTemplate(engine::GameObject& root);
    static void RegisterTemplates();
    static void ResetForTests();
};

// The back key closes the screen (and first any dialog over it).
class ViewOnlineController : public AbstractController {
public:
    void Awake() override;
    void Back(engine::GameObject* button) override;
};

}  // namespace online
