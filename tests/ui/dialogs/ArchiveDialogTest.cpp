// The skill-rank dialog's rank panel: the bar toward the next rank, the next rank's name, the nine rank items with
// the current one highlit, and the way in from the dialog and back.
#include <string>

#include <gtest/gtest.h>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "tests/support/UiTap.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/ArchiveDialog.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/widgets/ImageButtonWidget.h"

namespace {

class RankPanel : public DialogFixture {
protected:
    // Opens a new dialog on each call and gives its view, or null when none could be made. Skill
    // points are set before this, so that the panel is filled from them.
    ArchiveDialogView* Open() {
        auto* dialog = ComponentConstant::CreateArchiveDialog(panelRoot, screen, nullptr);
        return dialog ? dialog->View() : nullptr;
    }
    static ArchivementView* PanelOf(ArchiveDialogView* dialog) {
        return dialog->containerArchivement->GetComponent<ArchivementView>();
    }
    // Read from the catalogue, so the cases follow its data. The rank must exist there: a missing
    // one would be dereferenced as null.
    static int Threshold(int rank) { return ArchiveInfoData::GetById(rank)->SkillPoint(); }
};

TEST_F(RankPanel, TheBarFillsInProportionToTheNextRankAndTheLastRankShowsThePointsAlone) {
    const struct {
        const char* what;
        int points;
        float filled;  // the bar's filled share where the case pins it (0: only the general rule)
        bool hint;
    } cases[] = {
        {"no points", 0, 0.f, true},
        {"half way to rank 1", Threshold(1) / 2, 0.5f, true},
        {"half way from rank 3 to rank 4", (Threshold(3) + Threshold(4)) / 2, 0.f, true},
        {"the last rank", Threshold(9) + 10, 0.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveInfoManager::SetSkillPoint(c.points);
        ArchiveDialogView* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ArchivementView* panel = PanelOf(dialog);
        ASSERT_NE(panel, nullptr);
        // Read before the panel is shown, because showing it shortens this same bar. Each case
        // opens a new dialog, so the width is the full one again.
        const float fullWidth = panel->progressForeground->width;
        dialog->ShowArchivement();
        Step();
        const ArchiveInfo& current = ArchiveInfoManager::GetCurrentArchivement();
        EXPECT_EQ(panel->imgArchivementInPanel->spriteName, current.Icon());
        // Rank 9 has no successor, so no threshold for a tenth may be looked up, and the label
        // shows the points without a target.
        if (current.Id() == 9) {
            EXPECT_EQ(panel->labelArchivementScoreInPanel->text, std::to_string(c.points));
        } else {
            const int next = Threshold(current.Id() + 1);
            EXPECT_EQ(panel->labelArchivementScoreInPanel->text,
                      std::to_string(c.points) + " / " + std::to_string(next));
            EXPECT_EQ(panel->labelArchivementHintInPanel->text,
                      ArchiveInfoData::GetById(current.Id() + 1)->ArchiveName());
            // The share is counted from zero points, not from the current rank's threshold, and
            // cut down to a whole number. A 500 wide bar with 100 of 300 points would be 166 wide,
            // not 166.67. Half way from rank 3 to rank 4 is therefore not a half-filled bar, and
            // that case pins no share.
            EXPECT_EQ(panel->progressForeground->width,
                      static_cast<float>(
                          static_cast<int>(fullWidth * static_cast<float>(c.points) / static_cast<float>(next))));
        }
        EXPECT_EQ(panel->labelArchivementHintInPanel->gameObject()->activeSelf(), c.hint);
        // With no points the bar is hidden altogether rather than drawn at zero width.
        EXPECT_EQ(panel->progressForeground->gameObject()->activeSelf(), c.points != 0);
        if (c.filled > 0.f) {
            EXPECT_NEAR(panel->progressForeground->width / fullWidth, c.filled, 0.01f);
        }
        // Removed at once, so that the next case does not open its dialog beside this one.
        engine::DestroyImmediate(dialog->gameObject());
        Step();
    }
}

TEST_F(RankPanel, ItListsRanksOneToNineInARowOfFourAboveARowOfFiveWithTheCurrentOneHighlit) {
    // Points equal to the threshold already count as having the rank, so rank 5 is the current
    // one.
    ArchiveInfoManager::SetSkillPoint(Threshold(5));
    ArchiveDialogView* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->ShowArchivement();
    Step();
    auto& items = PanelOf(dialog)->containerArchivement->transform();
    ASSERT_EQ(items.childCount(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        auto* item = items.GetChild(i)->gameObject()->GetComponent<ItemArchivementWidget>();
        ASSERT_NE(item, nullptr);
        const ArchiveInfo* rank = ArchiveInfoData::GetById(i + 1);
        const engine::Vector3 at = item->transform().localPosition();
        // Both rows are centred on x = 0 with a pitch of 280. Items 0 to 3 stand at -420, -140,
        // 140 and 420, items 4 to 8 at -560, -280, 0, 280 and 560.
        EXPECT_FLOAT_EQ(at.x, i < 4 ? i * 280.f - 420.f : i * 280.f - 1680.f);
        EXPECT_FLOAT_EQ(at.y, i < 4 ? 65.f : -65.f);
        // The index starts at 0 and ranks at 1. Only the current rank's name is wrapped in a
        // colour code and its closing mark.
        const std::string name = i + 1 == 5 ? "[FFE400]" + rank->ArchiveName() + "[-]" : rank->ArchiveName();
        EXPECT_EQ(item->labelTitle->text, name);
        EXPECT_EQ(item->iconAchive->spriteName, rank->IconLarge());
        EXPECT_EQ(item->iconAchiveForeground->spriteName, rank->IconForeground());
    }
}

TEST_F(RankPanel, TheDialogsRanksButtonOpensThePanelAndItsCloseGoesBackToTheDetails) {
    ArchiveDialogView* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    StepSeconds(0.5f);
    // The panel stays shut until it is asked for, even after half a second of frames.
    EXPECT_FALSE(dialog->containerArchivement->activeSelf());
    Tap(dialog->btnArchivement->gameObject());
    Step();
    EXPECT_TRUE(dialog->containerArchivement->activeSelf());
    EXPECT_EQ(PanelOf(dialog)->containerArchivement->transform().childCount(), 9);
    Tap(PanelOf(dialog)->btnCloseArchivement->gameObject());
    // The close has worked by the time Tap returns, since Tap runs both the down and the up frame
    // itself.
    EXPECT_FALSE(dialog->containerArchivement->activeSelf());
    // Filled once: opening it again builds no second list.
    Tap(dialog->btnArchivement->gameObject());
    Step();
    // Filling the list again on the second opening would leave 18 items.
    EXPECT_EQ(PanelOf(dialog)->containerArchivement->transform().childCount(), 9);
}

}  // namespace
