// The listener of one rewarded video: the screens that offer a video implement it and pay their reward in
// OnAdRewarded. The platform holds listeners only weakly: once a listener is destroyed, a late message from the
// advert service for its video is dropped instead of reaching a dead object.
#pragma once

#include <memory>
#include <string>

class MadEventHandler {
public:
    // The video was closed; page is the text that the advert service reports.
    virtual void OnAdClosed(const std::string& page) = 0;
    // The video earned its reward.
    virtual void OnAdRewarded(const std::string& page) = 0;

    // A token that expires when this listener is destroyed: hold it beside a plain pointer to call the listener
    // only while it lives.
    std::weak_ptr<const void> Liveness() const { return alive; }

protected:
    MadEventHandler() : alive(std::make_shared<int>(0)) {}
    MadEventHandler(const MadEventHandler&) : MadEventHandler() {}
    MadEventHandler& operator=(const MadEventHandler&) { return *this; }
    virtual ~MadEventHandler() = default;

private:
    std::shared_ptr<const void> alive;
};
