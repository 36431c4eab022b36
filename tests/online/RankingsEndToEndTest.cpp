// The rankings screen driven by fed touches from the main menu, against the seeded server on a loopback port.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Prefs.h"
#include "online/Online.h"
#include "online/client/OnlineController.h"
#include "online/rankings/ViewOnline.h"
#include "profile/services/OnlineServices.h"
#include "profile/text/i18n.h"
#include "server/GameServer.h"
#include "tests/frontend/FrontendFixture.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

using online::ViewOnline;

class RankingsByTouch : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        online::OnlineController::ResetForTests();
        online::RegisterAll();
        ringroad::server::GameServer::Options o;
        o.hangLimitMs = 5000;
        server = std::make_unique<ringroad::server::GameServer>(o);
        ASSERT_TRUE(server->Start());
        ringroad::server::SeedOptions seed;
        seed.players = 300;
        server->Seed(seed);
        engine::HttpOptions http;
        http.connectTimeoutMs = 2000;
        http.stallTimeoutMs = 2000;
        client = std::make_unique<engine::HttpClient>(http);
        client->PumpEachFrame(Engine());
        online::OnlineController::UseHttpClient(client.get());
        online::ServerAddress address;
        address.port = server->Port();
        address.uploadPort = server->UploadPort();
        address.downloadPort = server->DownloadPort();
        online::OnlineController::Create()->SetAddress(address);
    }
    void TearDown() override {
        server->Stop();
        FrontendFixture::TearDown();
        ViewOnline::ResetForTests();
        online::OnlineController::ResetForTests();
        services::Registered<services::OnlineServices>::ResetForTests();
        client.reset();
        server.reset();
    }
    online::TabContent* Body(int tab) const {
        return static_cast<online::TabContent*>(view->tabWidget->Page(tab)->tabContent.Get());
    }
    // Until the tab shows an answer and nothing is in flight.
    bool Settled(int tab) {
        return WaitFor([this, tab] {
            return Body(tab)->dataProvider->GetResponse() != nullptr &&
                   !online::OnlineController::HasUnfinishedRequest();
        });
    }
    static engine::Vector2 ScreenOf(engine::GameObject* o) {
        const engine::Vector3 p = o->transform().position();
        return {p.x, p.y};
    }
    // A finger drag from the object by `dy` pixels (up is positive), in small steps.
    void Drag(engine::GameObject* from, float dy) {
        engine::Vector2 p = ScreenOf(from);
        TouchDown(0, p);
        Step();
        const int steps = 20;
        for (int i = 0; i < steps; ++i) {
            p.y += dy / steps;
            TouchMove(0, p);
            Step();
        }
        TouchUp(0, p);
        Step();
    }
    std::unique_ptr<ringroad::server::GameServer> server;
    std::unique_ptr<engine::HttpClient> client;
    engine::Ref<ViewOnline> view;
};

TEST_F(RankingsByTouch, FromTheMenuThroughEveryTabToTheNextPageAndBack) {
    // A player who already signed in today, so no dialog covers the menu.
    engine::Prefs::SetString(Constant::KEY_SIGNIN_DATE_TIME, frontend::FormatSignInDate(today));
    ASSERT_NE(StartGame(), nullptr);
    Tap(TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/BtnRankings"));
    Step();
    view = engine::GameObject::FindObjectOfType<ViewOnline>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(Settled(ViewOnline::Skill));

    for (int tab : {ViewOnline::Wealth, ViewOnline::Level, ViewOnline::Exam, ViewOnline::Skill}) {
        SCOPED_TRACE(tab);
        Tap(view->transform().Find("Tabs/Page" + std::to_string(tab) + "/Title")->gameObject());
        EXPECT_EQ(view->tabWidget->pageIndex, tab);
        ASSERT_TRUE(Settled(tab));
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(Body(other)->gameObject()->activeSelf(), other == tab) << other;
    }

    // The bottom bar: back to the top of the skill ranking.
    online::TabContent* skill = Body(ViewOnline::Skill);
    Tap(skill->tabButtom.Get());
    ASSERT_TRUE(WaitFor([&] { return skill->dataProvider->GetPageOffset() == 0; }));
    ASSERT_TRUE(Settled(ViewOnline::Skill));
    EXPECT_EQ(skill->tableWidget->GetFirstRow(), 0);

    // Pulled up past the end of the page: the next page, its first rows continuing the view.
    Drag(skill->tableWidget->GetRow(3)->gameObject(), 320);
    ASSERT_TRUE(WaitFor([&] { return skill->dataProvider->GetPageOffset() == 3; }));
    ASSERT_TRUE(Settled(ViewOnline::Skill));
    EXPECT_EQ(skill->tableWidget->GetFirstRow(), 1);
    EXPECT_EQ(skill->tableWidget->GetRow(1)->mCells[0]->label->text, "5");

    // Pulled down past the top: back to the first page.
    Drag(skill->tableWidget->GetRow(2)->gameObject(), -200);
    ASSERT_TRUE(WaitFor([&] { return skill->dataProvider->GetPageOffset() == 0; }));
    ASSERT_TRUE(Settled(ViewOnline::Skill));
    EXPECT_EQ(skill->tableWidget->GetRow(0)->mCells[0]->label->text, "1");

    // The back button closes the screen over the menu.
    Tap(view->btnBack.Get());
    Step(2);
    EXPECT_FALSE(view);
    EXPECT_NE(TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/BtnRankings"), nullptr);
}

TEST_F(RankingsByTouch, WithTheServerDownBrokenOrGarbledTheScreenSaysSoAndOffersRetryAndBack) {
    engine::Prefs::SetString(Constant::KEY_SIGNIN_DATE_TIME, frontend::FormatSignInDate(today));
    using ringroad::server::Fault;
    const struct {
        const char* what;
        bool down;
        Fault::Kind fault;
        int title, message;
    } cases[] = {
        {"down", true, Fault::Kind::Delay, 23, 25},
        {"answers 500", false, Fault::Kind::Http500, 23, 25},
        {"sends garbage", false, Fault::Kind::NotBase64, 24, 26},
    };
    ASSERT_NE(StartGame(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        online::ServerAddress address = online::OnlineController::Instance()->Address();
        address.port = server->Port();
        if (c.down) {
            // The address of a server that stopped: nothing listens there any more.
            ringroad::server::GameServer gone;
            ASSERT_TRUE(gone.Start());
            address.port = gone.Port();
        }
        online::OnlineController::Instance()->SetAddress(address);
        server->ClearFaults();
        for (int i = 0; i < 20 && !c.down; ++i) server->InjectFault("*", {c.fault});
        Tap(TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/BtnRankings"));
        Step();
        view = engine::GameObject::FindObjectOfType<ViewOnline>();
        ASSERT_TRUE(view);
        DialogCommonController* dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            auto* object = engine::GameObject::FindWithTag("DialogCommon");
            dialog = object ? object->GetComponent<DialogCommonController>() : nullptr;
            return dialog != nullptr && !online::OnlineController::HasUnfinishedRequest();
        }));
        EXPECT_EQ(dialog->View()->title->text, i18n::GetString(c.title));
        EXPECT_EQ(dialog->View()->content->text, i18n::GetString(c.message));
        ASSERT_TRUE(dialog->View()->btnConfirm->gameObject()->activeInHierarchy());
        ASSERT_TRUE(dialog->View()->btnCancel->gameObject()->activeInHierarchy());
        // Retry asks again, and fails again the same way. The first dialog may still be closing when the second
        // opens: wait for a live dialog that is not the first.
        Step();
        const engine::Ref<DialogCommonController> first = dialog;
        Tap(dialog->View()->btnConfirm->gameObject());
        Step();
        ASSERT_TRUE(WaitFor([&] {
            dialog = nullptr;
            for (auto* object : engine::GameObject::FindGameObjectsWithTag("DialogCommon")) {
                auto* d = object->GetComponent<DialogCommonController>();
                if (ui::IsAlive(d) && d != first.Get()) dialog = d;
            }
            return dialog != nullptr && !online::OnlineController::HasUnfinishedRequest();
        }));
        // Back closes the screen over the menu.
        Step();
        Tap(dialog->View()->btnCancel->gameObject());
        Step(2);
        EXPECT_FALSE(view);
        EXPECT_EQ(engine::GameObject::FindWithTag("DialogCommon"), nullptr);
    }
}

}  // namespace
