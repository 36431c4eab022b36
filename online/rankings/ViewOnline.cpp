/*
 * Shows the online rankings: sources that turn server answers into table rows, tabs that choose
 * what is asked and draw the player's own row, and the screen around them. ViewOnline::Show stores
 * the opening tab, level and exam in statics, which Awake then hands to the tabs. A record tab
 * copies its level and car into its source before a request, and the source builds its query from
 * them when its turn in the client's line comes. The own row takes its rank from the server's
 * answer but its values from the local profile.
 */
#include "online/rankings/ViewOnline.h"

#include <algorithm>

#include "assets/GameAtlas.h"
#include "assets/UiAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/WealthLevel.h"
#include "catalogue/WealthManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UISprite.h"
#include "engine/store/Prefs.h"
#include "frontend/common/CarScreen.h"
#include "online/client/OnlineController.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/Utils.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/screens/DrawerAvatar.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace online {
namespace {

using namespace ui::style;

// An unset label is skipped, so a layout may leave out labels it does not need.
void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (auto* l = label.Get()) l->text = text;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// The name of the skill grade of a number of skill points; empty when there is none.
std::string GradeName(std::optional<int> skill) {
    if (!skill) return {};
    return ArchiveInfoManager::GetArchivementBySkillPoint(*skill).ArchiveName();
}

std::string GradeIcon(std::optional<int> skill) {
    if (!skill) return {};
    return ArchiveInfoManager::GetArchivementBySkillPoint(*skill).Icon();
}

}  // namespace

// ---- OnlineSwitchWidget ------------------------------------------------------------------------------------------

void OnlineSwitchWidget::Start() {
    AbstractWidget::Start();
    SetText(labelCenter, i18n::GetString(316));
    auto bind = [this](engine::UISprite* button, bool left) {
        if (button == nullptr) return;
        engine::UIEventListener::Get(button->gameObject())->onClick =
            ui::WeakCall(this, [this, left](engine::GameObject*) {
                if (left)
                    OnBtnLeftClicked();
                else
                    OnBtnRightClicked();
            });
    };
    bind(btnLeft.Get(), true);
    bind(btnRight.Get(), false);
}

// Changes only the look and leftSelected. The callbacks stay silent, so InitLevelButtons can set
// the switch without starting a second request.
void OnlineSwitchWidget::SetLeftButtonSelected(bool selected) {
    leftSelected = selected;
    if (auto* b = btnLeft.Get()) b->spriteName = selected ? SPRITE_PRESSED : SPRITE_NORMAL;
    if (auto* b = btnRight.Get()) b->spriteName = selected ? SPRITE_NORMAL : SPRITE_PRESSED;
    if (auto* l = labelCenter.Get()) l->color = selected ? LABEL_SELECTED : TEXT;
    if (auto* l = labelRight.Get()) l->color = selected ? TEXT : LABEL_SELECTED;
}

// Pressing the side already selected still calls the handler; TabRecord's handlers ignore the
// repeat by looking at requestCarGID.
void OnlineSwitchWidget::OnBtnLeftClicked() {
    SetLeftButtonSelected(true);
    ui::Call(onLeft);
}

void OnlineSwitchWidget::OnBtnRightClicked() {
    SetLeftButtonSelected(false);
    ui::Call(onRight);
}

// ---- SkillDataProvider -------------------------------------------------------------------------------------------

std::vector<int> SkillDataProvider::GetHeaderStrings() {
    // One entry for each column, in the order SetRowData fills them: six here, for columns 0 to 5.
    // Adding a column means changing both.
    return {295, 296, 297, 298, 299, 300};
}

// The page offset and size that go out are the provider's own: PrepareCallServer sets them on the
// query after this returns.
std::shared_ptr<RequestQueryBase> SkillDataProvider::GetRequest() {
    auto q = std::make_shared<RequestUserQuery>();
    q->queryType = queryType;
    q->userId = services::OnlineSettings::UserID();
    q->pageSize = 8;
    return q;
}

void SkillDataProvider::CallServer(std::shared_ptr<RequestQueryBase> query, Constant::VoidObjectDelegate callback) {
    // The query is the one GetRequest built.
    auto typed = std::static_pointer_cast<RequestUserQuery>(query);
    OnlineController* c = OnlineController::Instance();
    if (c == nullptr || !typed) {
        // Without a client the base answers NETWORK_ERROR at once, which ends the waiting display
        // and lets the tab report the failure.
        TableDataProvider::CallServer(std::move(query), std::move(callback));
        return;
    }
    c->ListUsers(std::move(typed), std::move(callback));
}

// An answer of another type gives null, which the base turns into SERVER_ERROR before it can
// replace the loaded page. The static casts in ListLength and GetRowData rely on this.
std::shared_ptr<ResponseQueryBase> SkillDataProvider::AsResponse(const std::any& answer) {
    return OnlineController::As<ResponseUserQuery>(answer);
}

std::optional<int> SkillDataProvider::ListLength(const ResponseQueryBase& answer) const {
    // Every answer this source holds came through its AsResponse, so it is the user query's answer.
    const auto* typed = static_cast<const ResponseUserQuery*>(&answer);
    // A missing list is not an empty one: none makes the answer unusable, while a length of 0 is
    // accepted for a ranking with no rows.
    if (typed == nullptr || !typed->userList) return std::nullopt;
    return static_cast<int>(typed->userList->size());
}

// Takes a row of the whole ranking and finds it in the loaded page: with page offset 40, row 43 is
// list entry 3. The result refers to the source's own row cells, so the next row formatted
// overwrites it.
const std::vector<CellData>& SkillDataProvider::GetRowData(int absoluteRow) {
    const auto* typed = static_cast<const ResponseUserQuery*>(response.get());
    const auto i = ListIndex(absoluteRow);
    if (typed && i && typed->userList && (*typed->userList)[*i])
        return SetRowData(absoluteRow, *(*typed->userList)[*i]);
    // A hole in the list shows as an empty row.
    for (CellData& c : RowData()) c = CellData();
    return RowData();
}

void SkillDataProvider::RankAndName(int absoluteRow, const EntityUserInfo& e) {
    // Rows count from 0 and ranks from 1, so row 0 shows rank 1.
    SetColData(0, std::optional<int>(absoluteRow + 1));
    SetColData(1, atlasAvatar, "Avatar_" + (e.icon ? std::to_string(*e.icon) : std::string()), e.name.value_or(""));
}

// Works from its arguments alone and not from the loaded answer, because TabSkill also formats the
// player's local profile through it.
const std::vector<CellData>& SkillDataProvider::SetRowData(int absoluteRow, const EntityUserInfo& e) {
    RankAndName(absoluteRow, e);
    SetColData(2, atlasBarge, GradeIcon(e.skill), GradeName(e.skill));
    SetColData(3, e.skill);
    SetColData(4, atlasIcons, SPRITE_STAR, e.star);
    SetColData(5, e.exam);
    return RowData();
}

std::vector<int> WealthDataProvider::GetHeaderStrings() {
    return {295, 296, 301, 302, 303, 304, 305, 306};
}

const std::vector<CellData>& WealthDataProvider::SetRowData(int absoluteRow, const EntityUserInfo& e) {
    RankAndName(absoluteRow, e);
    SetColData(2, e.wealth ? WealthManager::GetWealthLevel(*e.wealth).GetWealthName() : std::string());
    SetColData(3, FormatLargeNumber(e.wealth));
    SetColData(4, atlasAvatar, "Avatar_9", e.car);
    // 1000 stands for every paint unlocked and shows a text instead of a count;
    // TabSkill::GetSelfInfo writes the same value for the player.
    SetColData(5, e.paint && *e.paint == 1000 ? i18n::GetString(326) : Number(e.paint));
    SetColData(6, atlasIcons, SPRITE_ICON_N2O, e.n2o);
    SetColData(7, atlasIcons, SPRITE_ICON_COIN, FormatLargeNumber(e.coin));
    return RowData();
}

// ---- RaceDataProvider --------------------------------------------------------------------------------------------

std::vector<int> RaceDataProvider::GetHeaderStrings() {
    return {295, 296, 297, 307, 308, 309, 310};
}

// levelId and carId are read here, when the query is built, not when the page was requested. No
// car asks for the level's total ranking.
std::shared_ptr<RequestQueryBase> RaceDataProvider::GetRequest() {
    auto q = std::make_shared<RequestRecordQuery>();
    q->levelId = levelId;
    q->carId = carId;
    q->userId = services::OnlineSettings::UserID();
    q->pageSize = 8;
    return q;
}

void RaceDataProvider::CallServer(std::shared_ptr<RequestQueryBase> query, Constant::VoidObjectDelegate callback) {
    // The query is the one GetRequest built.
    auto typed = std::static_pointer_cast<RequestRecordQuery>(query);
    OnlineController* c = OnlineController::Instance();
    if (c == nullptr || !typed) {
        TableDataProvider::CallServer(std::move(query), std::move(callback));
        return;
    }
    c->ListRecords(std::move(typed), std::move(callback));
}

std::shared_ptr<ResponseQueryBase> RaceDataProvider::AsResponse(const std::any& answer) {
    return OnlineController::As<ResponseRecordQuery>(answer);
}

std::optional<int> RaceDataProvider::ListLength(const ResponseQueryBase& answer) const {
    // Every answer this source holds came through its AsResponse, so it is the record query's answer.
    const auto* typed = static_cast<const ResponseRecordQuery*>(&answer);
    if (typed == nullptr || !typed->recordList) return std::nullopt;
    return static_cast<int>(typed->recordList->size());
}

const std::vector<CellData>& RaceDataProvider::GetRowData(int absoluteRow) {
    // The cast holds for the same reason as in ListLength: an accepted answer came through
    // AsResponse.
    const auto* typed = static_cast<const ResponseRecordQuery*>(response.get());
    const auto i = ListIndex(absoluteRow);
    if (typed && i && typed->recordList && (*typed->recordList)[*i])
        return SetRowData(absoluteRow, *(*typed->recordList)[*i]);
    for (CellData& c : RowData()) c = CellData();
    return RowData();
}

const std::vector<CellData>& RaceDataProvider::SetRowData(int absoluteRow, const services::EntityRecord& e) {
    SetColData(0, std::optional<int>(absoluteRow + 1));
    SetColData(1, atlasAvatar, "Avatar_" + (e.icon ? std::to_string(*e.icon) : std::string()), e.name.value_or(""));
    SetColData(2, atlasBarge, GradeIcon(e.skill), GradeName(e.skill));
    // Times are kept in hundredths: 6543 is formatted as 65.43, and a missing time leaves the cell
    // empty.
    SetColData(3, e.t ? Utils::ConvertTime2String(static_cast<float>(*e.t) / 100.f) : std::string());
    // A car id the catalogue does not know leaves the name empty instead of failing the row.
    const CarInfo* car = e.cid ? CarInfoManager::GetCarInfoByGID(*e.cid) : nullptr;
    SetColData(4, car ? car->CarName() : std::string());
    SetColData(5, atlasIcons, SPRITE_ICON_N2O, e.n2o);
    SetColData(6, e.crash);
    return RowData();
}

// ---- TabSkill ------------------------------------------------------------------------------------------------------

namespace {
// The own row and its strip hang on the anchor: both show or hide together.
void ShowOwnRow(TabContent& tab, TableRow* row, bool shown) {
    if (auto* anchor = tab.self.Get()) anchor->gameObject()->SetActive(shown);
    // The row hangs under the anchor, so hiding the anchor hides it too; showing needs the row's
    // own flag set as well.
    if (row && shown) row->gameObject()->SetActive(true);
}
}  // namespace

// Creates one extra row outside the table's page, under the anchor, and keeps it hidden until a
// successful answer supplies the player's position.
void TabSkill::OnStart() {
    if (TableWidget* t = tableWidget.Get(); t && self) {
        if (TableRow* row = t->CreateRow(self.Get())) {
            row->needScale = false;
            rowSelf = row;
            ShowOwnRow(*this, row, false);
        }
    }
    SetText(labelChangeName, i18n::GetString(TEXT_CHANGE_NAME));
}

// Built from the local game state on first use and then kept. Later calls return the same values,
// apart from the name and avatar that InvalidateData renews.
EntityUserInfo& TabSkill::GetSelfInfo() {
    if (!userInfo) {
        EntityUserInfo u;
        u.name = GameSettings::HeroName();
        u.icon = GameSettings::AvatarIndex();
        const auto cars = CarInfoManager::GetUnlockCars();
        u.car = cars ? static_cast<int>(cars->size()) : 0;
        const auto paints = PaintInfoManager::GetUnlockedPaints();
        // A list holding only -1 means all paints are unlocked, so its size of 1 must not be taken
        // as the count.
        const bool allPaints = paints && paints->size() == 1 && (*paints)[0] == -1;
        u.paint = allPaints ? 1000 : (paints ? static_cast<int>(paints->size()) : 0);
        u.coin = GameSettings::CountCoin();
        u.n2o = GameSettings::CountN2O();
        u.skill = ArchiveInfoManager::SkillPoint();
        u.star = LevelInfoManager::StarCount();
        u.exam = ArchiveInfoManager::PassCount();
        u.wealth = WealthManager::Wealth();
        userInfo = u;
    }
    return *userInfo;
}

void TabSkill::AfterRequestCallback(int code) {
    if (code != 0) {
        // Only the name button goes away on a failure; an own row shown earlier stays, like the
        // page in the table.
        SetShown(btnChangeName, false);
        return;
    }
    auto* provider = dynamic_cast<SkillDataProvider*>(dataProvider.Get());
    if (TableRow* row = rowSelf.Get(); row && provider) {
        // The colour must be set while the cells are formatted and cleared straight after, or the
        // table's other rows would take it too.
        provider->hiliColor = TableSource::COLOR_SELF;
        row->SetRowData(provider->SetRowData(provider->MyPosition(), GetSelfInfo()));
        provider->hiliColor.reset();
        ShowOwnRow(*this, row, true);
    }
    SetShown(btnChangeName, true);
}

// Renews the name and avatar in the kept profile before the reload, so the own row drawn after the
// answer carries them.
void TabSkill::InvalidateData() {
    if (userInfo) {
        userInfo->name = GameSettings::HeroName();
        userInfo->icon = GameSettings::AvatarIndex();
    }
    TabContent::InvalidateData();
}

// ---- TabRecord -----------------------------------------------------------------------------------------------------

int TabRecord::PreviousLevel(int id) {
    if (id >= FIRST_EXAM) return id <= FIRST_EXAM ? LAST_EXAM : id - 1;
    return id <= 0 ? LAST_CAREER_LEVEL : id - 1;
}

int TabRecord::NextLevel(int id) {
    if (id >= FIRST_EXAM) return id >= LAST_EXAM ? FIRST_EXAM : id + 1;
    return id >= LAST_CAREER_LEVEL ? 0 : id + 1;
}

// The first level of the chapter before, with six levels to a chapter: id 20 is in chapter index
// 3, so the result is (3 - 1) * 6 = 12. Ids below 6 wrap to 48, the start of the last chapter.
int TabRecord::ChapterLeftLevel(int id) {
    return id < 6 ? 48 : (id / 6 - 1) * 6;
}

// The first level of the next chapter: id 20 gives 24, and ids from 48 on wrap to 0.
int TabRecord::ChapterRightLevel(int id) {
    return id >= 48 ? 0 : (id / 6 + 1) * 6;
}

// The number shown for the previous chapter, counted from 1: id 20 is in chapter 4 and gives 3;
// the first chapter gives 9.
int TabRecord::GetChapterLeft(int id) {
    return id < 6 ? 9 : id / 6;
}

// The counterpart for the next chapter: id 20 gives 3 + 2 = 5, and the ninth chapter gives 1.
int TabRecord::GetChapterRight(int id) {
    return id / 6 < 8 ? id / 6 + 2 : 1;
}

LevelInfo* TabRecord::Level() const {
    return LevelInfoManager::GetLevelInfoByLevelId(localLevelID);
}

// Chooses the car whose ranking a level opens on. The car of the player's own record comes first
// if the catalogue knows it, then the car the level's limit names, and last the first car of the
// class given by the limit.
int TabRecord::FindCarID(LevelInfo& level) {
    const services::EntityRecord& record = level.GetRecord();
    if (record.cid)
        if (const int id = CarInfoManager::GetCarIdByGID(*record.cid); CarInfoManager::GetCarInfoById(id)) return id;
    // For these three kinds the limit id is a car id; for the others it is read as a car class
    // below.
    const int kind = level.LimitTypeId();
    if (kind == LimitInfoData::LMT_RMD_CAR || kind == LimitInfoData::LMT_CAR || kind == LimitInfoData::LMT_CAR_ONLY)
        return level.LimitId();
    return CarInfoManager::FirstCarOfClass(level.LimitId());
}

void TabRecord::OnStart() {
    SetText(labelNewGame, i18n::GetString(323));
    SetText(labelBetterGame, i18n::GetString(322));
    SetText(labelNewGameTip, i18n::GetString(IsExamTab() ? 325 : 324));
    SetText(labelChangeName, i18n::GetString(TabSkill::TEXT_CHANGE_NAME));
    if (TableWidget* t = tableWidget.Get(); t && self) {
        if (TableRow* row = t->CreateRow(self.Get())) {
            row->needScale = false;
            rowSelf = row;
            ShowOwnRow(*this, row, false);
        }
    }
    if (auto* s = switchWidget.Get()) {
        s->onLeft = ui::WeakCall(this, [this] { OnLevelTotal(); });
        s->onRight = ui::WeakCall(this, [this] { OnLevelCar(); });
    }
    // Must run before the first request, which TabContent::Start sends after this hook, because it
    // sets requestCarGID.
    InitLevelButtons();
}

// Fills the previous, current and next captions for localLevelID and resets the choice of ranking.
// The text arrays follow the order of ids, so entry i of each belongs to the same button.
void TabRecord::InitLevelButtons() {
    const int ids[3] = {PreviousLevel(localLevelID), localLevelID, NextLevel(localLevelID)};
    const int careerTexts[3] = {313, 315, 314};
    const int examTexts[3] = {317, 319, 318};
    for (int i = 0; i < 3; ++i) {
        const int id = ids[i];
        std::string text;
        if (IsExamTab()) {
            // Both the exam's number and its grade's id are counted from LAST_CAREER_LEVEL: the id
            // three above it shows as 3 and takes the name of grade 3.
            const ArchiveInfo* grade = ArchiveInfoManager::GetArchivementById(id - LAST_CAREER_LEVEL);
            text = Format(i18n::GetString(examTexts[i]), id - LAST_CAREER_LEVEL, grade ? grade->ArchiveName() : "");
        } else {
            // Chapter and level both show from 1: id 20 gives chapter 4, level 3.
            text = Format(i18n::GetString(careerTexts[i]), id / 6 + 1, id % 6 + 1);
        }
        SetText(btnLevels[static_cast<std::size_t>(i)], text);
    }
    LevelInfo* level = Level();
    const CarInfo* car = level ? CarInfoManager::GetCarInfoById(FindCarID(*level)) : nullptr;
    SetText(labelCar, car ? car->CarName() : std::string());
    if (labelChapterLeft) SetText(labelChapterLeft, Format(i18n::GetString(311), GetChapterLeft(localLevelID)));
    if (labelChapterRight) SetText(labelChapterRight, Format(i18n::GetString(312), GetChapterRight(localLevelID)));
    // A level always opens on the ranking of its car.
    requestCarGID = car ? std::optional<int>(car->GID()) : std::nullopt;
    if (auto* s = switchWidget.Get()) s->SetLeftButtonSelected(false);
}

// The order matters: InitLevelButtons reads the new level to choose the car, and RequestDatas
// passes both on to the source. The old page offset means nothing in another ranking, so none is
// sent.
void TabRecord::MoveTo(int id) {
    localLevelID = id;
    InitLevelButtons();
    RequestDatas(std::nullopt, std::nullopt);
}

void TabRecord::OnLevelLeft() {
    MoveTo(PreviousLevel(localLevelID));
}
void TabRecord::OnLevelRight() {
    MoveTo(NextLevel(localLevelID));
}
void TabRecord::OnChapterLeft() {
    // The chapter arithmetic holds for career ids only, so the exam tab ignores it.
    if (!IsExamTab()) MoveTo(ChapterLeftLevel(localLevelID));
}
void TabRecord::OnChapterRight() {
    if (!IsExamTab()) MoveTo(ChapterRightLevel(localLevelID));
}

// An empty requestCarGID is the total ranking; if it is empty already, that ranking was requested
// before and nothing is sent.
void TabRecord::OnLevelTotal() {
    if (!requestCarGID) return;
    requestCarGID.reset();
    RequestDatas(std::nullopt, std::nullopt);
}

void TabRecord::OnLevelCar() {
    if (requestCarGID) return;
    LevelInfo* level = Level();
    const CarInfo* car = level ? CarInfoManager::GetCarInfoById(FindCarID(*level)) : nullptr;
    // With no car to ask for, the request is dropped and the ranking on screen stays.
    if (car == nullptr) return;
    requestCarGID = car->GID();
    RequestDatas(std::nullopt, std::nullopt);
}

// Paging, jumps and retries in TabContent also arrive here, so the source has the tab's current
// car and level before a query is queued.
void TabRecord::RequestDatas(std::optional<int> offset, std::optional<int> first) {
    if (auto* p = dynamic_cast<RaceDataProvider*>(dataProvider.Get())) {
        p->carId = requestCarGID;
        if (LevelInfo* level = Level()) p->levelId = level->GID();
    }
    TabContent::RequestDatas(offset, first);
}

void TabRecord::RequestDatas(std::optional<int> offset, std::optional<int> first, std::optional<int> carGid) {
    requestCarGID = carGid;
    RequestDatas(offset, first);
}

// Keeps a copy of the level's own record with the current name, avatar and skill points added,
// leaving the level's record untouched. The copy is made anew when its levelId differs from the
// current level's GID, as after a move to another level.
services::EntityRecord& TabRecord::GetSelfInfo() {
    LevelInfo* level = Level();
    const int gid = level ? level->GID() : 0;
    if (!recordSelf || recordSelf->levelId != gid) {
        services::EntityRecord r = level ? level->GetRecord() : services::EntityRecord{};
        r.icon = GameSettings::AvatarIndex();
        r.name = GameSettings::HeroName();
        r.skill = ArchiveInfoManager::SkillPoint();
        recordSelf = r;
    }
    return *recordSelf;
}

void TabRecord::AfterRequestCallback(int code) {
    if (code != 0) return;
    LevelInfo* level = Level();
    TableRow* row = rowSelf.Get();
    // For such a level the own row, the buttons and the tip are hidden, whatever record the player
    // has.
    if (level && level->IsBlack()) {
        SetShown(btnNew, false);
        SetShown(btnStart, false);
        SetShown(btnChangeName, false);
        ShowOwnRow(*this, row, false);
        if (auto* l = labelNewGameTip.Get()) l->gameObject()->SetActive(false);
        return;
    }
    services::EntityRecord& own = GetSelfInfo();
    // The id on the own record decides which controls show: with one, the own row, start and name
    // buttons; without one, the new-game button and its tip.
    const bool accepted = own.id.has_value();
    auto* provider = dynamic_cast<RaceDataProvider*>(dataProvider.Get());
    if (accepted && row && provider) {
        provider->hiliColor = TableSource::COLOR_SELF;
        row->SetRowData(provider->SetRowData(provider->MyPosition(), own));
        provider->hiliColor.reset();
        ShowOwnRow(*this, row, true);
    } else {
        ShowOwnRow(*this, row, false);
    }
    SetShown(btnStart, accepted);
    SetShown(btnNew, !accepted);
    SetShown(btnChangeName, accepted);
    if (auto* l = labelNewGameTip.Get()) l->gameObject()->SetActive(!accepted);
}

void TabRecord::InvalidateData() {
    if (recordSelf) {
        recordSelf->icon = GameSettings::AvatarIndex();
        recordSelf->name = GameSettings::HeroName();
    }
    TabContent::InvalidateData();
}

// Leads to the car selection if the level or exam can be played, and otherwise to the page where
// it can be opened.
void TabRecord::StartGame() {
    LevelInfo* level = Level();
    if (level == nullptr) return;
    const int id = localLevelID;
    if (!IsExamTab() && LevelInfoManager::IsLevelLocked(level->ChapterId(), id)) {
        // A locked level opens the map at its chapter, where it can be unlocked.
        GameSettings::SetIndexLevelPage(level->ChapterId());
        SceneConstant::ShowCommonScene(SceneConstant::Level);
    } else if (IsExamTab() && !LevelInfoManager::IsExamBuyed(id)) {
        // Exam pages count from 0, so FIRST_EXAM opens page 0.
        GameSettings::SetIndexExamPage(id - FIRST_EXAM);
        SceneConstant::ShowCommonScene(SceneConstant::Exam);
    } else {
        // The chosen level and the car screen's entry are set before the scene is shown.
        LevelInfoManager::SetSelectedLevelInfo(id);
        frontend::CarController::entry = frontend::CarController::main;
        SceneConstant::ShowCommonScene(SceneConstant::Car);
    }
}

// ---- ViewOnline ----------------------------------------------------------------------------------------------------

int ViewOnline::CurrentLevel() {
    return engine::Prefs::GetInt(KEY_LAST_LEVEL, 0);
}
void ViewOnline::SetCurrentLevel(int id) {
    engine::Prefs::SetInt(KEY_LAST_LEVEL, id);
}
int ViewOnline::CurrentExam() {
    return engine::Prefs::GetInt(KEY_LAST_EXAM, 54);
}
void ViewOnline::SetCurrentExam(int id) {
    engine::Prefs::SetInt(KEY_LAST_EXAM, id);
}

// The statics must be set before Create, since the new screen's Awake reads them. The result is
// null if the template cannot be loaded.
ViewOnline* ViewOnline::Show(engine::GameObject* parentPanel, TabEnum tab, int level, int exam) {
    showTab = tab;
    levelId = level;
    examId = exam;
    return Create(parentPanel);
}

ViewOnline* ViewOnline::Create(engine::GameObject* /*parentPanel*/) {
    // The screen is an overlay with its own UI root over whatever screen opened it, so it does not depend on the
    // opener's panel layout; error dialogs open over it.
    const engine::Template* t = engine::Resources::Load(RES_PATH);
    if (t == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    return o ? o->GetComponent<ViewOnline>() : nullptr;
}

void ViewOnline::Awake() {
    for (const auto& l : labelWaiting) SetText(l, i18n::GetString(TEXT_WAITING) + "...");
    // Ids come from stored settings or the caller and may lie outside the tab's range: a level of
    // -5 opens level 0, and an exam below FIRST_EXAM opens FIRST_EXAM.
    if (auto* t = tblLevel.Get()) t->localLevelID = std::clamp(levelId, 0, TabRecord::LAST_CAREER_LEVEL);
    if (auto* t = tblExam.Get()) t->localLevelID = std::clamp(examId, TabRecord::FIRST_EXAM, TabRecord::LAST_EXAM);
    if (auto* b = btnBack.Get())
        if (auto* w = b->GetComponent<AbstractWidget>())
            w->SetDelegate(ui::Weak(this, &ViewOnline::OnBackButtomClicked));
    if (auto* b = btnAvatarClose.Get())
        if (auto* w = b->GetComponent<AbstractWidget>()) w->SetDelegate(ui::Weak(this, &ViewOnline::HideAvarta));
    if (auto* bar = tabWidget.Get()) bar->startTab = showTab;
    // The player's latest profile and records go first, so the rankings that follow include them; the tabs'
    // first pages wait in the client's line behind this update.
    if (OnlineController* c = OnlineController::Instance()) c->UpdateAll();
}

void ViewOnline::OnBackButtomClicked(engine::GameObject* /*sender*/) {
    Hide(true);
}

// Remembers the name and avatar as they were, so that HideAvarta can tell whether anything
// changed.
void ViewOnline::ShowAvarta(engine::GameObject* /*sender*/) {
    savedName = GameSettings::HeroName();
    savedIcon = GameSettings::AvatarIndex();
    SetShown(avatarPanel, true);
}

void ViewOnline::HideAvarta(engine::GameObject* /*sender*/) {
    // Submitted before the comparison below, so a change stored at this moment still counts.
    if (auto* d = avatar.Get()) d->OnSubmit();
    SetShown(avatarPanel, false);
    if (GameSettings::HeroName() == savedName && GameSettings::AvatarIndex() == savedIcon) return;
    // The profile update is asked for before the tabs are invalidated, so the reloaded rankings
    // line up behind it, as in Awake.
    if (OnlineController* c = OnlineController::Instance()) c->UpdateAll();
    if (auto* bar = tabWidget.Get()) bar->Invalidate();
}

void ViewOnline::ResetForTests() {
    showTab = Skill;
    levelId = 0;
    examId = 54;
}

void ViewOnlineController::Awake() {
    PushView(this);
}

// Closes one layer at a time: an open avatar panel first, through HideAvarta so that its changes
// are sent, and the screen itself on the next press.
void ViewOnlineController::Back(engine::GameObject* /*button*/) {
    if (auto* v = GetComponent<ViewOnline>()) {
        if (auto* panel = v->avatarPanel.Get(); panel && panel->activeSelf()) {
            v->HideAvarta();
            return;
        }
        v->OnBackButtomClicked();
    }
}

}  // namespace online
