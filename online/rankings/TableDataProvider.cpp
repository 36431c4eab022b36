#include "online/rankings/TableDataProvider.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "online/client/OnlineController.h"
#include "ui/base/UiDelegates.h"

namespace online {

void TableDataProvider::RequestDatas(std::optional<int> offset, Constant::VoidIntDelegate callback) {
    ShowWaiting(true);
    onDataCallback = std::move(callback);
    pageOffset = offset;
    engine::Ref<TableDataProvider> self(this);
    auto waited = std::make_shared<bool>(false);
    // One waiting query per provider: a newer one (a second drag) replaces this provider's older one, while the
    // other tabs' queries keep their places in the line.
    OnlineController::RequestQueue(
        [self, waited] {
            TableDataProvider* p = self.Get();
            if (!ui::IsAlive(p)) return;
            // The request it waited behind could not reach the server (it failed, or ran out its deadline against
            // a server that trickles): this one would only wait out a deadline of its own, so it fails at once
            // and the tab offers the retry now.
            if (*waited && OnlineController::LastHandedOutCode() == OnlineController::Error::NETWORK_ERROR) {
                engine::Log("Rankings: the server could not be reached; the page is not asked for");
                p->request = p->GetRequest();
                p->askedOffset = p->pageOffset;
                p->OnRequestCallback({}, {}, OnlineController::Error::NETWORK_ERROR);
                return;
            }
            p->PrepareCallServer();
        },
        this);
    *waited = true;
}

void TableDataProvider::PrepareCallServer() {
    request = GetRequest();
    askedOffset = pageOffset;
    if (!request) {
        OnRequestCallback({}, {}, OnlineController::Error::SERVER_ERROR);
        return;
    }
    request->pageOffset = pageOffset;
    request->pageSize = pageSize;
    CallServer(request, ui::WeakCall(this, [this](const std::any& req, const std::any& rsp, int code) {
                   OnRequestCallback(req, rsp, code);
               }));
}

void TableDataProvider::CallServer(std::shared_ptr<RequestQueryBase> /*query*/, Constant::VoidObjectDelegate callback) {
    // A source without a sender answers at once, as a failed transfer would.
    ui::Call(callback, std::any{}, std::any{}, OnlineController::Error::NETWORK_ERROR);
}

std::shared_ptr<ResponseQueryBase> TableDataProvider::AsResponse(const std::any& answer) {
    return OnlineController::As<ResponseQueryBase>(answer);
}

void TableDataProvider::OnRequestCallback(const std::any& /*request*/, const std::any& answer, int code) {
    ShowWaiting(false);
    int result = code;
    if (code == OnlineController::Error::SUCCESS) {
        std::shared_ptr<ResponseQueryBase> typed = AsResponse(answer);
        if (!typed || !typed->status) {
            engine::LogWarning("Rankings: the answer carries no status");
            result = OnlineController::Error::SERVER_ERROR;
        } else if (*typed->status != 0) {
            // A refusal: the tab reports the status; the loaded page stays.
            result = *typed->status;
        } else if (!IsUsable(*typed, ListLength(*typed))) {
            engine::LogWarning("Rankings: the answer's page does not fit its ranking");
            result = OnlineController::Error::SERVER_ERROR;
        } else {
            response = std::move(typed);
            responseOffset = askedOffset.value_or(0);
        }
    }
    ui::Call(onDataCallback, result);
}

bool TableDataProvider::IsUsable(const ResponseQueryBase& answer, std::optional<int> listLength) const {
    if (!listLength) return false;
    const int total = answer.totalCount.value_or(0);
    const int offset = answer.pageOffset.value_or(askedOffset.value_or(0));
    if (total < 0 || offset < 0) return false;
    if (total > 0 && offset >= total) return false;
    const int expected = std::max(0, std::min(pageSize, total - offset));
    if (*listLength < expected) return false;
    const int own = answer.myPosition.value_or(-1);
    if (own < lowestOwnPosition) return false;
    return own < 0 || own < total;
}

void TableDataProvider::ShowWaiting(bool show) {
    if (auto* w = waitingBox.Get()) w->SetActive(show);
}

int TableDataProvider::GetPageOffset() const {
    if (!response) return 0;
    return response->pageOffset.value_or(responseOffset);
}

int TableDataProvider::GetRowCount() const {
    return response ? response->totalCount.value_or(0) : 0;
}

int TableDataProvider::MyPosition() const {
    return response ? response->myPosition.value_or(-1) : -1;
}

int TableDataProvider::GetRecordCount() {
    if (!response) return 0;
    return ListLength(*response).value_or(0);
}

std::optional<std::size_t> TableDataProvider::ListIndex(int absoluteRow) {
    const int i = absoluteRow - GetPageOffset();
    if (i < 0 || i >= GetRecordCount()) return std::nullopt;
    return static_cast<std::size_t>(i);
}

}  // namespace online
