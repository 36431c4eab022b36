// The skill-rank dialog ("Prefab/Component/DialogArchivement", tag "DialogArchive"): a large badge of a rank with
// its skill and wealth lines, and a pager of rank badges three at a time (pages start at rank 0, 3, 6, or 7 for
// the last ones). Clicking a badge shows that rank and the wealth tier of the same index. The close button and a
// click on the dim close it through the opener's callback; the back key removes it. The level map is frozen while
// it is open and released when it goes, by whichever path.
//
// The dialog's second view is ArchivementView, the rank panel (current rank, progress toward the next, ranks 1 to 9
// as items): its "Ranks" button opens it over the details, its close button goes back to them.
#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractView.h"
#include "ui/base/AbstractWidget.h"
#include "ui/dialogs/AbstractDialogController.h"

class ImageButtonWidget;
namespace engine {
class UILabel;
class UISprite;
class UITexture;
}  // namespace engine

class ArchiveDialogView : public AbstractView {
public:
    engine::Ref<services::CommonController> commonController;
    bool scaleAble = true;
    engine::Ref<engine::UITexture> mask;
    engine::Ref<engine::GameObject> panMain;
    // The rank panel's object (it carries the ArchivementView), hidden until the "Ranks" button opens it.
    engine::Ref<engine::GameObject> containerArchivement;
    engine::Ref<ImageButtonWidget> btnCloseArchivement;
    // A picture of the template's own; nothing sets it.
    engine::Ref<engine::UISprite> imgArchivement;
    engine::Ref<engine::UISprite> imgBargeForeground, imgBarge;
    engine::Ref<engine::UILabel> labelArchivement, labelArchivementHint, labelScore, labelScoreHint, labelHint;
    engine::Ref<engine::UILabel> labelWealth, labelWealthScore, labelWealthScoreValue, labelWealthHint;
    std::array<engine::Ref<engine::UILabel>, 3> labelSkillPoint, labelArchiveName;
    std::array<engine::Ref<engine::UISprite>, 3> imgLargeBargeBackground, imgLargeBargeForeground;
    engine::Ref<ImageButtonWidget> btnNext, btnPrevious;
    engine::Ref<ImageButtonWidget> btnIconLeft, btnIconMiddle, btnIconRight;
    // Opens the rank panel.
    engine::Ref<ImageButtonWidget> btnArchivement;
    // Unused: the close callback is bound to the buttons directly.
    ClickDelegate delClose;

    void InitDialog(ClickDelegate delClose);
    void UpdateDisplay(int archiveIndex, int wealthIndex);
    void UpdateArchiveDisplay();
    void ClickArchiveLeft(engine::GameObject*) { UpdateDisplay(indexArchive, indexArchive); }
    void ClickArchiveMiddle(engine::GameObject*) { UpdateDisplay(indexArchive + 1, indexArchive + 1); }
    void ClickArchiveRight(engine::GameObject*) { UpdateDisplay(indexArchive + 2, indexArchive + 2); }
    void NextArchive(engine::GameObject*);
    void PreviousArchive(engine::GameObject*);
    void MoveOut();
    // The rank panel over the details, and back.
    void ShowArchivement(engine::GameObject* = nullptr);
    void HideArchivement(engine::GameObject* = nullptr);
    int IndexArchive() const { return indexArchive; }

private:
    int indexArchive = 0;
};

class ArchiveDialogController : public AbstractDialogController {
public:
    void Awake() override;
    void Back(engine::GameObject* button) override;
    ArchiveDialogView* View() const { return dialogView.Get(); }

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Ref<ArchiveDialogView> dialogView;
};

// One rank of the rank panel's list ("Prefab/Component/ItemArchivement").
class ItemArchivementWidget : public AbstractWidget {
public:
    static constexpr const char* RES_ITEM_ARCHIVEMENT = "Prefab/Component/ItemArchivement";
    engine::Ref<engine::UILabel> labelTitle, labelSkillPoint;
    engine::Ref<engine::UISprite> iconAchive, iconAchiveForeground;

    // Item `index` shows rank index + 1: a row of four above a row of five.
    static ItemArchivementWidget* Create(engine::GameObject* parent, int index);
    void Init(int index);
    static void BuildTemplate(engine::GameObject& root);
};

// The rank panel. It fills itself once, when it is first active: the current rank's medal, the points toward the
// next rank with the bar's filled part in proportion (hidden at 0 points), the next rank's name, and the nine rank
// items. At the last rank the points stand alone.
class ArchivementView : public AbstractView {
public:
    engine::Ref<engine::GameObject> containerArchivement;
    engine::Ref<ImageButtonWidget> btnCloseArchivement;
    engine::Ref<engine::UISprite> imgArchivementInPanel;
    engine::Ref<engine::UILabel> labelArchivementScoreInPanel, labelArchivementHintInPanel;
    engine::Ref<engine::UISprite> progressForeground;

    void Start() override;
};
