// The data source of one server ranking: builds the ranking's query, sends it through the online client's queue,
// keeps the answer and turns its rows into table cells. Subclasses give the query, the sender and the columns.
//
// An answer is checked before it replaces the loaded one: a list that is missing or shorter than the page it
// announces, a page offset or an own position outside the ranking count as an unreadable answer (code 1). The
// table then keeps the page it shows and the tab offers the retry.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "online/client/OnlineRecords.h"
#include "profile/Constant.h"
#include "ui/widgets/TableSource.h"

namespace engine {
class GameObject;
}

namespace online {

class TableDataProvider : public TableSource {
public:
    // Shown while a request runs (may be none).
    engine::Ref<engine::GameObject> waitingBox;
    // The tab's callback for the running request, given the result code.
    Constant::VoidIntDelegate onDataCallback;
    // The last query built, and the last answer accepted (none before the first).
    std::shared_ptr<RequestQueryBase> request;
    std::shared_ptr<ResponseQueryBase> response;
    // The page offset of the next query; none lets the server choose the player's page.
    std::optional<int> pageOffset;

    // Queues the query (offset none: the player's page) behind whatever the online client has in flight.
    void RequestDatas(std::optional<int> offset, Constant::VoidIntDelegate callback);
    // Builds the query (GetRequest), sets its page and sends it (CallServer).
    void PrepareCallServer();
    virtual void OnRequestCallback(const std::any& request, const std::any& response, int code);
    virtual void CallServer(std::shared_ptr<RequestQueryBase> query, Constant::VoidObjectDelegate callback);
    virtual std::shared_ptr<RequestQueryBase> GetRequest() { return nullptr; }
    // The answer as the subclass's type (null when it is of another type); the base keeps it as its base.
    virtual std::shared_ptr<ResponseQueryBase> AsResponse(const std::any& answer);
    // The number of rows in an answer's list; none when the list is missing.
    virtual std::optional<int> ListLength(const ResponseQueryBase& /*answer*/) const { return std::nullopt; }

    void ShowWaiting(bool show);
    // The colour mark-up every text this source formats is wrapped in while set (the table sets it for the
    // player's own row and for the headers).
    const std::optional<std::string>& HiliColor() const { return hiliColor; }
    void SetHiliColor(std::optional<std::string> colour) { hiliColor = std::move(colour); }
    const std::shared_ptr<ResponseQueryBase>& GetResponse() const { return response; }

    // An absent page offset reads as the offset that was asked for (0 when none), an absent own position as -1
    // (not ranked) and an absent total as 0.
    int GetPageOffset() const override;
    int GetRowCount() const override;
    int MyPosition() const override;
    int GetRecordCount() override;

    // Whether an answer of status 0 can be shown: its list is there, holds every row of the page it announces and
    // no more than a page, and its offset and own position lie inside the ranking.
    bool IsUsable(const ResponseQueryBase& answer, std::optional<int> listLength) const;

    // The lowest own position an answer may carry (-1: not ranked; a prize race also knows -2).
    int lowestOwnPosition = -1;

protected:
    // The page row of an absolute row in the loaded list, or none when the list does not hold it.
    std::optional<std::size_t> ListIndex(int absoluteRow);

private:
    std::optional<int> askedOffset;
    int responseOffset = 0;
};

}  // namespace online
