// One loading tip (a text id). The tip table holds no rows, so the loading screens always show an empty tip.
#pragma once

#include <span>
#include <string>

class TipInfo {
public:
    explicit TipInfo(int tipId) : tipId(tipId) {}
    int TipId() const { return tipId; }
    void SetTipId(int value) { tipId = value; }

private:
    int tipId;
};

class TipInfoData {
public:
    static std::span<TipInfo> datas() { return {}; }
};

class TipInfoModel {
public:
    // The tip line of the loading screens: always the empty text.
    static std::string GetRandomTip() { return {}; }
};
