#include "race/car/RaceCarHost.h"

RaceCarHost& RaceCarHost::Default() {
    static RaceCarHost host;
    return host;
}
