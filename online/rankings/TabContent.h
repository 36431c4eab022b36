// The body of one ranking tab: the table of one page of a server ranking, its scroll bar and the bar below it.
// Dragging past the bottom of the loaded page fetches the next page, past the top the previous one; the bottom bar
// jumps back to the top of the ranking or to the player's own row. Failed requests keep the page on screen and
// offer the retry (unreadable answers and transfers) or an alert that closes the screen (server refusals).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "online/rankings/TableDataProvider.h"
#include "ui/widgets/TabWidget.h"
#include "ui/widgets/TableWidget.h"

namespace engine {
class Transform;
class UILabel;
class UIScrollBar;
}  // namespace engine

class AbstractView;

namespace online {

class TabContent : public TabBody {
public:
    // Bottom bar texts: "back to the top" and "to the surroundings".
    static constexpr int TEXT_SHOW_TOP = 321;
    static constexpr int TEXT_SHOW_SELF = 320;

    engine::Ref<engine::UIScrollBar> scrollBar;
    // None: the provider on the body's own object.
    engine::Ref<TableDataProvider> dataProvider;
    engine::Ref<TableWidget> tableWidget;
    engine::Ref<engine::UILabel> labelShowSelf;
    // Just below the table, where the own-record row hangs.
    engine::Ref<engine::Transform> self;

    std::optional<int> requestPageOffset;
    std::optional<int> firstRow;
    std::function<void()> showSelfCallback;
    bool needInvalidate = false;

    void Start() override;
    void OnEnable() override;

    virtual void OnStart() {}
    void OnBottomBarClicked() override;
    virtual void AfterRequestCallback(int /*code*/) {}
    virtual void RequestDatas(std::optional<int> offset = std::nullopt, std::optional<int> first = std::nullopt);
    void InvalidateData() override;

    void OnRequestCallback(int code);
    void RefreshTable();
    void UpdateScrollbar();
    void UpdateSelfButton();
    void ShowSelfButton(int textId, std::function<void()> action);
    void ShowTopCallback();
    void FocusSelfCallback();
    void RequestSelfCallback();
    void OnTableDragFinished();
    void ShowErrorMessage(int code);
    void ErrorDialogConfirm(engine::GameObject* sender);
    void ErrorDialogCancel(engine::GameObject* sender);

    bool Started() const { return started; }

    // The scroll bar's size for a ranking of `total` rows with `visible` rows on screen: the whole bar while the
    // ranking fits twice into the view, else the smallest bar.
    static float ScrollBarSize(int total, int visible);

protected:
    // The screen holding the body (the nearest view above it); none when it stands alone.
    AbstractView* Screen();

private:
    bool started = false;
    engine::Ref<AbstractView> screen;
};

}  // namespace online
