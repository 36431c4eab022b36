// The four car classes, strongest first: row 0 is S, row 3 is C.
#pragma once

#include <span>

#include "catalogue/ClassInfo.h"

class ClassInfoData {
public:
    static constexpr int CLASS_S = 0;
    static constexpr int CLASS_A = 1;
    static constexpr int CLASS_B = 2;
    static constexpr int CLASS_C = 3;
    static constexpr int _ID_MAX = 4;

    static std::span<ClassInfo> datas();
    // Class `id`, or null outside 0..3.
    static ClassInfo* GetById(int id);
    // The class carrying `gid` (33001..33004), or null.
    static ClassInfo* GetByGID(int gid);
};
