// What the tests of the phone's side share: a headless engine with a Java side installed (the fake by default),
// everything the platform keeps per process forgotten afterwards, and a video listener that writes down what it
// heard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/JavaCaller.h"
#include "platform/MadEventHandler.h"
#include "platform/PlatformAndroid.h"
#include "platform/PlatformUtil.h"
#include "platform/Plexa.h"
#include "tests/platform/FakeJavaCaller.h"
#include "tests/support/EngineFixture.h"

struct RecordingListener : MadEventHandler {
    std::vector<std::string> heard;
    void OnAdClosed(const std::string& page) override { heard.push_back("closed " + page); }
    void OnAdRewarded(const std::string& page) override { heard.push_back("rewarded " + page); }
};

class AndroidFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        JavaCaller::Install(MakeJava());
    }
    void TearDown() override {
        PlatformUtil::ResetForTests();
        PlatformAndroid::ResetForTests();
        Plexa::ResetForTests();
        JavaCaller::Install(nullptr);
        EngineFixture::TearDown();
    }

    // The Java side to install; the fake unless a test suite brings a real one.
    virtual std::unique_ptr<JavaCaller> MakeJava() {
        auto owned = std::make_unique<FakeJavaCaller>();
        java = owned.get();
        return owned;
    }

    FakeJavaCaller* java = nullptr;
};
