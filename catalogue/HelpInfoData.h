// The compiled-in help pages, in the order the help screen shows them.
#pragma once

#include <span>
#include <string>

#include "catalogue/HelpInfo.h"

class HelpInfoData {
public:
    static constexpr int HELP_1 = 0;
    static constexpr int HELP_2 = 1;
    static constexpr int HELP_3 = 2;
    static constexpr int HELP_4 = 3;
    static constexpr int HELP_5 = 4;
    static constexpr int HELP_6 = 5;
    static constexpr int HELP_7 = 6;
    static constexpr int HELP_8 = 7;
    static constexpr int HELP_9 = 8;
    static constexpr int HELP_10 = 9;
    static constexpr int _ID_MAX = 10;

    static std::span<HelpInfo> datas();
    // Every page as the help screen scrolls it: question, line break, answer, line break, page after page.
    static std::string JoinedText();
};
