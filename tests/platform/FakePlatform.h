// A platform for the tests: answers what the test sets, and records the analytics events and the questions it was
// asked. Everything else behaves as the desktop platform.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/PlatformEditor.h"

class FakePlatform : public PlatformEditor {
public:
    PlatformText model = std::string("simulator2");
    PlatformText versionName = std::string("1.0.01");
    PlatformText mainChannel = std::string("editor");
    // Answers of Pay_GetZorChannelID, one per call; the last one repeats.
    std::deque<PlatformText> zorChannelAnswers{std::string("1111")};
    std::map<std::string, std::string> configParams;

    std::vector<std::string> events;       // "id|label"
    std::vector<std::string> configAsked;  // keys asked of UMeng_GetConfigParams
    std::vector<PlatformText> interstitialPages;
    int zorChannelAsked = 0;

    PlatformText Sys_GetModel() override { return model; }
    PlatformText Sys_GetVersionName() override { return versionName; }
    PlatformText Pay_GetUMengMainChannelID() override { return mainChannel; }
    PlatformText Pay_GetZorChannelID() override {
        ++zorChannelAsked;
        PlatformText answer = zorChannelAnswers.front();
        if (zorChannelAnswers.size() > 1) zorChannelAnswers.pop_front();
        return answer;
    }
    PlatformText UMeng_GetConfigParams(const PlatformText& key) override {
        configAsked.push_back(key.value_or("<absent>"));
        auto it = configParams.find(key.value_or(""));
        return it == configParams.end() ? PlatformText() : PlatformText(it->second);
    }
    void UMeng_OnEvent(const PlatformText& id, const PlatformText& label) override {
        events.push_back(id.value_or("<absent>") + "|" + label.value_or("<absent>"));
    }
    void Nox_ShowInterstitial(const PlatformText& page) override { interstitialPages.push_back(page); }
};
