// The desktop platform with a log of what the catalogue tells it: skill-rank reports and analytics events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformEditor.h"
#include "platform/PlatformUtil.h"

class FakePlatform : public PlatformEditor {
public:
    std::vector<int> rankReports;
    // "Buy <item> <number> <price>" and "Event <id> <label>", in the order sent.
    std::vector<std::string> events;

    void Push_SetArchiveIndex(int skillRankIndex) override { rankReports.push_back(skillRankIndex); }
    void UMeng_Buy(const PlatformText& item, int number, double price) override {
        events.push_back("Buy " + item.value_or("<none>") + " " + std::to_string(number) + " " +
                         std::to_string(static_cast<long long>(price)));
    }
    void UMeng_OnEvent(const PlatformText& eventId, const PlatformText& label) override {
        events.push_back("Event " + eventId.value_or("<none>") + " " + label.value_or("<none>"));
    }

    // Installs a fresh fake as the platform and answers it (owned by the platform facade).
    static FakePlatform& Install() {
        auto fake = std::make_unique<FakePlatform>();
        FakePlatform& ref = *fake;
        PlatformUtil::SetInstanceForTests(std::move(fake));
        return ref;
    }
};
